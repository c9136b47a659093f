#include "Player/Overlays/Controls/PlayerOverlayVR.h"

#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Math/Scalars.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Node.h"
#include "Player/Overlays/Controls/ButtonFan.h"
#include "Toolkit/Text/Icons.h"
#include "XR/Cursor/VRCursor.h"

namespace ViviruZI::Player {

using namespace Engine;

namespace {

constexpr float PixelsPerUnit = 800;
constexpr Vec2 PanelSize{600, 600};
constexpr float InvisibleOpacity = 0.01f;
/// Until the menu can be seen this well, a click on the floor must not land on a button that ends the run.
constexpr float UsableOpacity = 0.5f;

} // namespace

void PlayerOverlayVR::Init(const Options& options)
{
    _feedback = HeadsetFeedback(options.Haptics, options.Audio);
    _document.emplace("PlayerOverlayVR", Toolkit::PanelSettings::World(PixelsPerUnit, PanelSize),
                      OverlayOrder::Controls, &GetNode());
    _document->AddStyleSheet("player-overlay");
    const auto root = _document->Root();
    _feedback.SoundClicksIn(root);

    _fan = root->Add<ButtonFan>();
    if (!options.CloseOnly)
        AddSceneButtons(options);
    const auto close = AddButton("control-close", {Toolkit::Icons::Close});
    close->OnClick([this] { OnClose.Raise(); });
    // Alone, as in the role-play room, the dark button would vanish against a dark room: a ring shows where it is.
    if (options.CloseOnly)
        close->Add().WithClass("player-overlay__halo").Unpickable();

    XR::VRCursor::Attach(root);
    SetOpacity(0);
}

void PlayerOverlayVR::AddSceneButtons(const Options& options)
{
    AddButton("control-replay", {Toolkit::Icons::Replay})->OnClick([this] { OnReplayScene.Raise(); });
    if (options.HasPdf)
        AddButton("control-document", {Toolkit::Icons::Document})->OnClick([this] { OnOpenPdf.Raise(); });
    AddButton("control-mute", {})
        ->Toggles(options.StartMuted, ControlButton::Muted(options.MutedBgColor), ControlButton::Unmuted(),
                  [this](bool muted) { OnToggleMute.Raise(muted); });
    if (options.HasSubtitles)
        AddButton("control-subtitles", {})
            ->Toggles(options.StartSubtitlesEnabled, ControlButton::Subtitles(true), ControlButton::Subtitles(false),
                      [this](bool enabled) { OnToggleSubtitles.Raise(enabled); });

    _stereoBtn = AddButton("control-stereo", {});
    _stereoBtn->Toggles(options.StartStereoEnabled, {.Picture = "stereoscopic-icon-no-border"},
                        {.Picture = "stereoscopic-dark-icon-no-border-3", .Fill = options.MutedBgColor},
                        [this](bool enabled) { OnToggleStereo.Raise(enabled); });
    _stereoBtn->SetDisplayed(false);

    _curvatureBtn = AddButton("control-curvature", {Toolkit::Icons::ScreenCurved});
    _curvatureBtn->OnClick([this] {
        SetScreenCurved(!_screenCurved);
        OnToggleScreenCurved.Raise(_screenCurved);
    });
    _curvatureBtn->SetDisplayed(false);
}

Toolkit::Ref<ControlButton> PlayerOverlayVR::AddButton(std::string_view name, const ControlButton::Look& look)
{
    const auto button = _fan->Add<ControlButton>(name, look);
    button->On<Toolkit::PointerEnterEvent>([this] { _feedback.PlayHover(); });
    return button;
}

void PlayerOverlayVR::SetVisible(bool visible)
{
    if (visible || !_fan)
        return;
    const bool wasVisible = std::exchange(_isVisible, false);
    SetOpacity(0);
    if (wasVisible)
        OnVisibilityChanged.Raise(false);
}

void PlayerOverlayVR::SetStereoButtonVisible(bool visible)
{
    if (_fan)
        _fan->SetShown(_stereoBtn, visible);
}

void PlayerOverlayVR::SetCurvatureButtonVisible(bool visible)
{
    if (_fan)
        _fan->SetShown(_curvatureBtn, visible);
}

void PlayerOverlayVR::ResetCurvature()
{
    SetScreenCurved(true);
}

void PlayerOverlayVR::SetScreenCurved(bool curved)
{
    _screenCurved = curved;
    if (_curvatureBtn)
        _curvatureBtn->Show({curved ? Toolkit::Icons::ScreenCurved : Toolkit::Icons::ScreenFlat});
}

void PlayerOverlayVR::Dispose()
{
    _document.reset();
    GetNode().Destroy();
}

void PlayerOverlayVR::Update()
{
    const Camera* camera = Camera::Main();
    if (!camera || !_fan)
        return;
    const Node& head = camera->GetNode();

    const bool wasVisible = _isVisible;
    _isVisible = -head.Forward().y > (wasVisible ? LookUpThreshold : LookDownThreshold);
    if (_isVisible != wasVisible)
        _fan->SetExpanded(_isVisible);

    SetOpacity(MoveTowards(_currentOpacity, _isVisible ? 1 : 0, FadeSpeed * Time::DeltaTime()));
    if (_isVisible ? !wasVisible : _currentOpacity < InvisibleOpacity)
        PlaceBelow(head);

    if (_isVisible != wasVisible)
        OnVisibilityChanged.Raise(_isVisible);
}

void PlayerOverlayVR::PlaceBelow(const Node& head)
{
    const Quat towards = Euler(MenuAngleDeg, EulerAngles(head.Rotation()).y);
    Node& panel = *_document->GetNode();
    panel.SetPosition(head.Position() + towards * Axis::Forward * MenuDistance);
    panel.SetRotation(towards);
}

void PlayerOverlayVR::SetOpacity(float opacity)
{
    _currentOpacity = opacity;
    _document->Root()->Style().SetOpacity(opacity);

    const bool isUsable = _isVisible && opacity >= UsableOpacity;
    _fan->SetInteractive(isUsable);
    _document->SetReceivesInput(isUsable);
}

} // namespace ViviruZI::Player
