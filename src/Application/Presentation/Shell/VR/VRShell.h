/*
 * Declares the headset's shell and the panels and state that it keeps between calls. The overlay,
 * the popup and the side panel exist just while open, each held by a unique_ptr whose reset takes
 * the panel away.
 */
#pragma once

#include "Application/Presentation/Navigation/IShell.h"
#include "Application/Presentation/Shell/VR/WorldLayer.h"

namespace ViviruZI::AppConfig {
struct RuntimeSettings;
}
namespace ViviruZI::XR {
class VRPassthroughTransition;
class XRHapticService;
} // namespace ViviruZI::XR

namespace ViviruZI::Application {

class HoverFeedback;
class MenuSurface;

/// A headset's shell: the menu floats in front of the user, in virtual surroundings or in their room, and overlays and
/// popups are panels in front of it.
class VRShell : public IShell, public std::enable_shared_from_this<VRShell> {
public:
    // The way to make a shell: it also starts the first placement. SwitchPassthrough needs the
    // shared_ptr made here, as it takes a weak reference to the shell.
    static std::shared_ptr<VRShell> Create(std::shared_ptr<MenuSurface> menu,
                                           const AppConfig::RuntimeSettings& settings);
    VRShell(std::shared_ptr<MenuSurface> menu, const AppConfig::RuntimeSettings& settings);

    std::shared_ptr<IHapticService> Haptics() const override;
    std::shared_ptr<IAudioFeedbackService> AudioFeedback() const override { return _audio; }
    void OnPlatformReady() override;
    void Reveal() override;
    Task<> ConcealAsync() override;
    Toolkit::Ref<> OpenOverlay() override;
    void CloseOverlay() override;
    PopupHost AcquirePopupHost(Toolkit::Ref<> fallback) override;
    void ReleasePopupHost() override;
    void EnterPlayerMode(bool keepPassthrough) override;
    void ExitPlayerMode() override;
    void SwitchPassthrough(bool passthrough) override;
    Toolkit::Ref<> OpenSidePanel(std::string name, Toolkit::Vec2 size) override;
    void CloseSidePanel() override { _sidePanel.reset(); }

private:
    // Dim is built before Panel and destroyed after it, so what lies behind stays blocked for as
    // long as the panel exists.
    struct DimmedLayer {
        DimLayer Dim;
        WorldLayer Panel;
    };

    Task<> PositionVRPanelInFrontOfCameraAsync();
    Task<> DelayedRecenterAsync();
    void PlacePanelInFrontOfCamera();
    void PlaceSidePanel();
    void MakeInteractive(const Toolkit::Ref<>& root);
    void SetPassthrough(bool passthrough);
    void ApplyPassthroughVisuals(bool passthrough);

    std::shared_ptr<MenuSurface> _menu;
    // This and _audio must stay declared above _hoverFeedback, whose construction takes both.
    std::shared_ptr<XR::XRHapticService> _haptics;
    std::shared_ptr<IAudioFeedbackService> _audio;
    std::shared_ptr<HoverFeedback> _hoverFeedback;
    Engine::Handle<Engine::Node> _environment;
    Engine::Handle<XR::VRPassthroughTransition> _transition;
    std::unique_ptr<DimmedLayer> _overlay;
    // May be anchored to the overlay's panel, and as the later member it is destroyed before it.
    std::unique_ptr<DimmedLayer> _popup;
    std::unique_ptr<OwnedDocument> _sidePanel;
    Toolkit::Vec2 _sidePanelSize{};
    // The rig's rotation on entering player mode, put back on leaving it.
    Engine::Quat _savedXROriginRotation = Engine::NoRotation;
    // The latest request, read by the transition's callback rather than captured by it.
    bool _wantsPassthrough = false;
    // The handlers hold a plain pointer to the shell. As the last member, this is destroyed before
    // the others.
    Subscriptions _subscriptions;
};

} // namespace ViviruZI::Application
