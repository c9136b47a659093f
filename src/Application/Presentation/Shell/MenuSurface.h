#pragma once

#include "Application/Presentation/Navigation/AppScreen.h"
#include "Application/Presentation/OwnedDocument.h"
#include "Application/Presentation/Shell/SafeArea.h"

#include <functional>
#include <optional>
#include <string>

namespace ViviruZI::Platform {
class SessionState;
}
namespace ViviruZI::UI {
class OfflineBanner;
class VRClassInformBanner;
class VRTopBar;
} // namespace ViviruZI::UI

namespace ViviruZI::Application {

class IStatusBarService;

/// The main document, in which the screens are shown, with what surrounds them: on a headset the top bar and the class
/// banner, elsewhere the status bar, the safe area and the offline banner.
class MenuSurface {
public:
    explicit MenuSurface(std::shared_ptr<IStatusBarService> statusBar);
    ~MenuSurface();

    /// Until this is called the surface is bare, and fit only for start-up notices.
    void BuildChrome(std::shared_ptr<const Platform::SessionState> session, const std::string& logo,
                     std::function<void()> onSettings);

    Toolkit::Ref<> Root() const { return _document.Root(); }
    Engine::Node& GetNode() const { return _document.GetNode(); }
    Toolkit::Ref<> ScreenContainer() const { return _screenContainer ? _screenContainer : Root(); }
    float SafeAreaBottom() const { return _safeArea.Bottom; }

    /// Fits a screen that has just been shown into its surroundings. `panelRoot` may be empty.
    void ApplyChrome(const Toolkit::Ref<>& panelRoot, AppScreen screen);
    /// The part of that which does not touch the screen itself.
    void UpdateBars(AppScreen screen);

    /// `whyAway` replaces "You are offline" when the device is online and the platform does not answer.
    void SetOnline(bool online, std::optional<std::string> whyAway = std::nullopt);
    /// Only a headset shows this.
    void SetInClass(bool inClass);
    /// On a headset, while the scenario details stand in front of the screen, nothing of it shows round their edges:
    /// neither the screen with its tabs and scroll buttons nor the top bar. It takes no input meanwhile.
    void SetCovered(bool covered);
    void SetOnClassBannerClick(std::function<void()> onClick);

private:
    void BuildVRChrome(const std::string& logo, std::function<void()> onSettings);
    void UpdateVRTopBarState(AppScreen screen);

    OwnedDocument _document;
    std::shared_ptr<IStatusBarService> _statusBar;
    std::shared_ptr<const Platform::SessionState> _session;
    SafeArea _safeArea;
    Toolkit::Ref<> _screenContainer;
    std::unique_ptr<UI::OfflineBanner> _offlineBanner;
    std::unique_ptr<UI::VRTopBar> _vrTopBar;
    std::unique_ptr<UI::VRClassInformBanner> _vrClassInformBanner;
};

} // namespace ViviruZI::Application
