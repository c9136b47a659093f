#pragma once

#include "Application/Presentation/Screens/Common/ScreenPresenter.h"
#include "UI/Screens/SignIn/WelcomePanel.h"

namespace ViviruZI::Application {

/// The first screen. In an anonymous build it has no buttons, and signs in by itself as soon as the device is online.
class WelcomePresenter : public PanelPresenter<UI::WelcomePanel> {
public:
    using PanelPresenter::PanelPresenter;

    /// The settings' cover for the device's form factor: upright on a phone.
    static const std::string& CoverImage(const AppConfig::RuntimeSettings& settings);

private:
    void OnShow() override;
    UI::Action OpeningWithTick(AppScreen screen) const;
    Task<> TryAnonymousLoginAsync();
    /// The offline bar says "You are offline" by itself; this says why the platform does not answer otherwise.
    void SayWhyThePlatformIsAway();
    Task<> TryAgainAsync();

    bool _isAutoNavigating = false;
};

} // namespace ViviruZI::Application
