#include "Player/Overlays/Controls/PlayerOverlay2D.h"

#include "Toolkit/Text/Icons.h"
#include "UI/Utils/FormFactor.h"

namespace ViviruZI::Player {

using Look = ControlButton::Look;

namespace {

/// Keeps the bar out of the timer bar's way: with smaller buttons, or where that is not enough, at the top.
void FitToWidth(const Toolkit::Ref<>& container)
{
    constexpr float RoomyWidth = 1040, NarrowWidth = 905;
    const bool isNarrow = container->Width() < NarrowWidth;
    container->SetClass("player-overlay--compact", !isNarrow && container->Width() < RoomyWidth);
    container->SetClass("player-overlay--top", isNarrow);
}

} // namespace

PlayerOverlay2D::PlayerOverlay2D(const Options& options)
    : _document("PlayerOverlay2D", OverlayDocument::FlatSettings(), OverlayOrder::Controls)
{
    _document.AddStyleSheet("player-overlay");
    const auto container = _document.Root()->Add().WithClass("player-overlay").Unpickable();
    container->SetClass("player-overlay--phone", UI::CurrentFormFactor() == UI::FormFactor::Phone);
    container->On<Toolkit::GeometryChangedEvent>([container] { FitToWidth(container); });

    const auto bar = container->Add().WithClass("player-overlay__bar").Unpickable();
    _toggleBtn = bar->Add<ControlButton>("control-collapse", Look{Toolkit::Icons::ChevronRight});
    _toggleBtn->OnClick([this] { ToggleCollapsed(); });
    _buttonGroup = bar->Add().WithClass("player-overlay__button-group").Unpickable();
    AddButtons(options);
}

void PlayerOverlay2D::AddButtons(const Options& options)
{
    const auto add = [this](std::string_view name, const Look& look = {}) {
        return _buttonGroup->Add<ControlButton>(name, look);
    };

    add("control-replay", {Toolkit::Icons::Replay})->OnClick([this] { OnReplayScene.Raise(); });
    if (options.HasGyro) {
        _gyroBtn = add("control-gyro");
        _gyroBtn->Toggles(options.StartGyroEnabled, {.Picture = "gyro-on"},
                          {.Picture = "gyro-off", .Fill = options.MutedBgColor},
                          [this](bool enabled) { OnToggleGyro.Raise(enabled); });
    }
    add("control-mute")
        ->Toggles(options.StartMuted, ControlButton::Muted(options.MutedBgColor), ControlButton::Unmuted(),
                  [this](bool muted) { OnToggleMute.Raise(muted); });
    if (options.HasSubtitles)
        add("control-subtitles")
            ->Toggles(options.StartSubtitlesEnabled, ControlButton::Subtitles(true), ControlButton::Subtitles(false),
                      [this](bool enabled) { OnToggleSubtitles.Raise(enabled); });
    _zoomBtn = add("control-zoom", {Toolkit::Icons::ZoomIn});
    _zoomBtn->OnClick([this] {
        SetZoomState(!_isZoomed);
        OnToggleZoom.Raise();
    });
    if (options.HasPdf)
        add("control-document", {Toolkit::Icons::Document})->OnClick([this] { OnOpenPdf.Raise(); });
    add("control-close", {Toolkit::Icons::Close})->OnClick([this] { OnClose.Raise(); });
}

void PlayerOverlay2D::SetZoomState(bool isZoomed)
{
    _isZoomed = isZoomed;
    if (_zoomBtn)
        _zoomBtn->Show({isZoomed ? Toolkit::Icons::ZoomOut : Toolkit::Icons::ZoomIn});
}

void PlayerOverlay2D::SetGyroButtonVisible(bool visible)
{
    if (_gyroBtn)
        _gyroBtn->SetDisplayed(visible);
}

void PlayerOverlay2D::SetVisible(bool visible)
{
    if (const auto root = _document.Root())
        root->SetDisplayed(visible);
}

void PlayerOverlay2D::ToggleCollapsed()
{
    _isCollapsed = !_isCollapsed;
    _buttonGroup->SetClass("player-overlay__button-group--collapsed", _isCollapsed);
    // The buttons fade before they are out of the way, and one of them ends the run.
    for (const auto& button : _buttonGroup->Children())
        button->SetPickable(!_isCollapsed);
    _toggleBtn->Show({_isCollapsed ? Toolkit::Icons::ChevronLeft : Toolkit::Icons::ChevronRight});
    OnToggleCollapsed.Raise(_isCollapsed);
}

} // namespace ViviruZI::Player
