/*
 * Runs the headset's menu as panels in the world. Create builds the shell and starts a coroutine
 * that places the menu before the viewer's eyes behind a black fade, then listens for recentres.
 * Overlays and popups follow the menu, or one another, by themselves, while the side panel is
 * placed again whenever the menu is. Passthrough changes go through SetPassthrough, which tells
 * the platform and then matches camera, surroundings and rig to it. OnPlatformReady must come
 * before the calls that need the rig.
 */
#include "Application/Presentation/Shell/VR/VRShell.h"

#include "AppConfig/RuntimeSettings.h"
#include "Application/LogCategories.h"
#include "Application/Presentation/Shell/MenuSurface.h"
#include "Application/Presentation/Shell/VR/HoverFeedback.h"
#include "Application/Presentation/Shell/VR/VRSurroundings.h"
#include "Application/Presentation/Transitions/FrameAnimation.h"
#include "Core/Log.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Headset/Headset.h"
#include "Engine/Runtime/Runtime.h"
#include "Toolkit/Toolkit.h"
#include "UI/Utils/ScreenMetrics.h"
#include "UI/Utils/Theme.h"
#include "Utils/LocalPrefs.h"
#include "XR/Cursor/VRCursor.h"
#include "XR/Fades/VRFade.h"
#include "XR/Fades/VRPassthroughTransition.h"
#include "XR/Feedback/VRAudioFeedbackService.h"
#include "XR/Feedback/XRHapticService.h"
#include "XR/Gaze/VRGazeManager.h"
#include "XR/Platform/XRPlatformRegistry.h"
#include "XR/Rig/XRRig.h"

namespace ViviruZI::Application {
namespace {

using namespace Engine;
using Utils::LocalPrefs::Variables::PassthroughIsActive;

constexpr float PanelDistance = 2.5f;
constexpr float PanelHeightOffset = 0.1f;
/// The head's pose is not to be trusted sooner, at the start or after a recentre.
constexpr int TrackingSettleFrames = 3;

constexpr LayerPlace OverlayDimPlace{0.1f, 5};
constexpr LayerPlace OverlayPlace{0.2f, 10};
constexpr LayerPlace PopupDimPlace{0.1f, 15};
constexpr LayerPlace PopupPlace{0.2f, 20};

/// A side panel stands this far to the right of the menu, turned towards the viewer about its left edge.
constexpr float SidePanelGap = 1.2f;
constexpr float SidePanelYaw = 30;
constexpr int SidePanelSortingOrder = 10;

// Picks the element that an overlay's input blocker will cover: the first selector that matches,
// in this order, or else the whole container.
Toolkit::Ref<> FrameOf(const Toolkit::Ref<>& screenContainer)
{
    for (const auto* selector : {".vr-content-frame", ".standard-root"})
        if (const auto frame = screenContainer->Find(selector))
            return frame;
    return screenContainer;
}

} // namespace

std::shared_ptr<VRShell> VRShell::Create(std::shared_ptr<MenuSurface> menu, const AppConfig::RuntimeSettings& settings)
{
    const auto shell = std::make_shared<VRShell>(std::move(menu), settings);
    // Started here rather than in the constructor, so a shell made without Create is neither
    // placed nor told of recentres.
    shell->PositionVRPanelInFrontOfCameraAsync().Forget();
    return shell;
}

VRShell::VRShell(std::shared_ptr<MenuSurface> menu, const AppConfig::RuntimeSettings& settings)
    : _menu(std::move(menu)),
      _haptics(std::make_shared<XR::XRHapticService>()),
      _audio(std::make_shared<XR::VRAudioFeedbackService>()),
      _hoverFeedback(std::make_shared<HoverFeedback>(_haptics, _audio)),
      _environment(BuildVRSurroundings()),
      _transition(Camera::Main()->GetNode().Add<XR::VRPassthroughTransition>())
{
    _transition->SetLogo(Texture::FromAsset(settings.Logo));
    XR::VRCursor::SetPressColor(settings.SecondaryColor.DefaultColor);
    // Without this, an element hovered before the change would still count as hovered after it,
    // and coming onto it again would be silent.
    _subscriptions += XR::VRGazeManager::ModeChanged.Subscribe([this](bool) { _hoverFeedback->Forget(); });
}

std::shared_ptr<IHapticService> VRShell::Haptics() const
{
    return _haptics;
}

void VRShell::OnPlatformReady()
{
    // The rig has to be installed first, since SetPassthrough reaches for XRRig::Current(). With
    // passthrough off nothing more is set, because the constructor has already put up the skybox
    // and the floor.
    XR::XRRig::Install(_haptics, PassthroughIsActive.Get());
    if (PassthroughIsActive.Get())
        SetPassthrough(true);
    MakeInteractive(_menu->Root());
}

void VRShell::Reveal()
{
    _transition->FadeFromBlack(0.5f);
}

Task<> VRShell::ConcealAsync()
{
    TaskCompletionSource<> black;
    // The callback holds its own copy of the source, because this method returns while the fade is
    // still running.
    _transition->FadeToBlack(0.25f, [black]() mutable { black.TrySetResult(); });
    return black.GetTask();
}

Toolkit::Ref<> VRShell::OpenOverlay()
{
    // Closing also marks the menu as uncovered, so SetCovered(true) has to come after it.
    CloseOverlay();
    auto& anchor = _menu->GetNode();
    _overlay.reset(new DimmedLayer{{"vr-dim-overlay", FrameOf(_menu->ScreenContainer()), anchor, OverlayDimPlace},
                                   {"DetailsOverlay", anchor, OverlayPlace}});
    MakeInteractive(_overlay->Panel.Root());
    _menu->SetCovered(true);
    return _overlay->Panel.Root();
}

void VRShell::CloseOverlay()
{
    _overlay.reset();
    _menu->SetCovered(false);
}

PopupHost VRShell::AcquirePopupHost(Toolkit::Ref<>)
{
    ReleasePopupHost();
    // With an overlay open, the popup stacks on that and blocks its input; otherwise it does so
    // with the menu. The element passed in is not used, as a headset popup has its own panel.
    auto& anchor = _overlay ? _overlay->Panel.GetNode() : _menu->GetNode();
    const auto covered = _overlay ? _overlay->Panel.Root() : _menu->Root();
    _popup.reset(new DimmedLayer{{"vr-popup-dim", covered, anchor, PopupDimPlace}, {"Popup", anchor, PopupPlace}});
    MakeInteractive(_popup->Panel.Root());
    XR::VRCursor::PushModal(_popup->Panel.Root());
    return {_popup->Panel.Root()};
}

void VRShell::ReleasePopupHost()
{
    // Moving the popup out empties the member, so a repeated release does nothing and each
    // PushModal gets one PopModal. The panel is destroyed at the end of this statement, after its
    // root has been popped.
    if (const auto popup = std::move(_popup))
        XR::VRCursor::PopModal(popup->Panel.Root());
}

void VRShell::EnterPlayerMode(bool keepPassthrough)
{
    // Saved ahead of the early return, because ExitPlayerMode restores it in both cases.
    _savedXROriginRotation = Runtime::Current().RigOrigin()->Rotation();
    if (keepPassthrough)
        return ApplyPassthroughVisuals(true);

    // Has to come first: it brings back the skybox and the floor, which the lines below replace
    // with plain black.
    SetPassthrough(false);
    Camera::Main()->SetClearMode(CameraClear::SolidColor);
    Camera::Main()->SetBackgroundColor(Colors::Black);
    _environment->SetActive(false);
    if (auto* footsteps = XR::XRRig::Current()->Footsteps())
        footsteps->SetActive(false);
}

void VRShell::ExitPlayerMode()
{
    // Turned back before the panel is placed, since placement reads the head's pose.
    // SetPassthrough then replaces the black of player mode with the stored preference.
    Runtime::Current().RigOrigin()->SetRotation(_savedXROriginRotation);
    SetPassthrough(PassthroughIsActive.Get());
    PlacePanelInFrontOfCamera();
}

void VRShell::SwitchPassthrough(bool passthrough)
{
    // A switch during the transition is not played again, so the transition asks what is wanted by then.
    _wantsPassthrough = passthrough;
    if (_transition->IsPlaying())
        return SetPassthrough(passthrough);
    // The shell is held weakly, so a transition that is still playing does not keep it alive. If
    // the user switches on and then off before the callback, the callback applies off.
    _transition->Play([weak = weak_from_this()] {
        if (const auto self = weak.lock())
            self->SetPassthrough(self->_wantsPassthrough);
    });
}

Toolkit::Ref<> VRShell::OpenSidePanel(std::string name, Toolkit::Vec2 size)
{
    // Kept because PlaceSidePanel needs the width again after each recentre.
    _sidePanelSize = size;
    _sidePanel = std::make_unique<OwnedDocument>(
        std::move(name), Toolkit::PanelSettings::World(UI::ScreenMetrics::VRPixelsPerUnit, size),
        SidePanelSortingOrder);
    _sidePanel->GetNode().SetLocalScale(VRPanelScale);
    UI::Theme::Apply(_sidePanel->Root());
    XR::VRCursor::Attach(_sidePanel->Root());
    PlaceSidePanel();
    return _sidePanel->Root();
}

void VRShell::PlaceSidePanel()
{
    if (!_sidePanel)
        return;
    // From the menu's edge rather than its middle, since the menu is wider than the gap.
    const auto halfWidth = [](float pixels) { return pixels / UI::ScreenMetrics::VRPixelsPerUnit * VRPanelScale / 2; };
    const auto& menu = _menu->GetNode();
    const Quat rotation = menu.Rotation() * Euler(0, SidePanelYaw);
    // Were there 500 pixels to a unit, a menu 1600 pixels wide would have a half width of 1600 /
    // 500 * 0.5 / 2 = 0.8, putting the hinge 2.0 to the right of its middle.
    const Vec3 hinge = menu.Position() + menu.Right() * (halfWidth(_menu->Root()->Layout().Width) + SidePanelGap);
    // The pose is that of the panel's middle, so it moves half a width along the turned right axis
    // to keep the left edge on the hinge.
    _sidePanel->GetNode().SetLocalPose({hinge + rotation * Axis::Right * halfWidth(_sidePanelSize.x), rotation});
}

Task<> VRShell::PositionVRPanelInFrontOfCameraAsync()
{
    const auto token = _transition->DestroyToken();
    const auto fade = std::make_shared<XR::VRFade>();
    fade->Initialize();
    // Black before the wait, so the menu is not seen at its unplaced position during those four
    // frames.
    fade->SetBlack();
    co_await WaitFramesAsync(TrackingSettleFrames + 1, token);
    PlacePanelInFrontOfCamera();

    _subscriptions += Headset::Current()->OnRecentered.Subscribe([this] { DelayedRecenterAsync().Forget(); });
    Log::Info(Logs::AppPresenter, "Subscribed to trackingOriginUpdated");
    co_await fade->FadeFromBlackAsync(1, token);
}

Task<> VRShell::DelayedRecenterAsync()
{
    Log::Info(Logs::AppPresenter, "System recenter detected — repositioning panel after delay");
    co_await WaitFramesAsync(TrackingSettleFrames, _transition->DestroyToken());
    PlacePanelInFrontOfCamera();
    // Raised after the move, so listeners find the panels in their new place.
    ViewRecentred.Raise();
}

void VRShell::PlacePanelInFrontOfCamera()
{
    const auto& head = Camera::Main()->GetNode();
    // Dropping the vertical part keeps the menu upright however far the head is tilted.
    const Vec3 level = head.Forward() * Vec3(1, 0, 1);
    // Looking almost straight up or down, within about two degrees, leaves too short a vector to
    // normalise, so a fixed direction stands in.
    const Vec3 facing = glm::dot(level, level) < 0.001f ? Axis::Forward : glm::normalize(level);
    // With the head at 1.6, the menu's middle is at 1.7 and 2.5 ahead.
    const Vec3 position = head.Position() + facing * PanelDistance + Axis::Up * PanelHeightOffset;
    _menu->GetNode().SetLocalPose({position, LookRotation(facing)});
    // The side panel has no component that follows the menu, so it must be moved here too.
    PlaceSidePanel();
    Log::Info(Logs::AppPresenter, "VR panel at ({:.2f}, {:.2f}, {:.2f}) (eye height {:.2f}m + offset {:.2f})",
              position.x, position.y, position.z, head.Position().y, PanelHeightOffset);
}

void VRShell::MakeInteractive(const Toolkit::Ref<>& root)
{
    _hoverFeedback->RegisterVRHoverHaptics(root);
    XR::VRCursor::Attach(root);
}

void VRShell::SetPassthrough(bool passthrough)
{
    if (const auto platform = XR::XRPlatformRegistry::Current())
        platform->SetPassthrough(passthrough);
    // Runs even when no platform is registered, so the scene still matches the request.
    ApplyPassthroughVisuals(passthrough);
}

void VRShell::ApplyPassthroughVisuals(bool passthrough)
{
    // Passthrough clears to a transparent colour, which lets the room show behind the panels;
    // otherwise the skybox fills the background.
    Camera::Main()->SetClearMode(passthrough ? CameraClear::SolidColor : CameraClear::Skybox);
    Camera::Main()->SetBackgroundColor(Colors::Clear);
    _environment->SetActive(!passthrough);
    XR::XRRig::Current()->ApplyPassthroughVisuals(passthrough);
}

} // namespace ViviruZI::Application
