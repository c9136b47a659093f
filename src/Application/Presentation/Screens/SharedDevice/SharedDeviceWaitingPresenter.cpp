/*
 * Shows the waiting notice, and gives its button the way out: cancel the registration, sign out,
 * return to Welcome.
 */
#include "Application/Presentation/Screens/SharedDevice/SharedDeviceWaitingPresenter.h"

#include "AppConfig/RuntimeSettings.h"
#include "Application/Presentation/Navigation/Navigate.h"
#include "Platform/Services/IAuthService.h"

namespace ViviruZI::Application {

void SharedDeviceWaitingPresenter::OnShow()
{
    // The action holds its own copy of the dependencies and not this, so it does not rely on the
    // presenter.
    BuildPanel(UI::ScreenLayout::SharedDeviceWaiting, [deps = _deps] {
        deps.Platform->Auth()->CancelDeviceRegistrationAsync().Forget();
        deps.Platform->SignOut();
        ResetTo(deps, AppScreen::Welcome);
    });
    _panel->Configure(Branding(_deps.RuntimeSettings->LogoWithText));
    _panel->SetStatus("Waiting for confirmation...");
}

} // namespace ViviruZI::Application
