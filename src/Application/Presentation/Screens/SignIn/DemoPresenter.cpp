/*
 * Offers the demo sign-in, a link to the product's website and a way back. A successful sign-in
 * resets navigation to Home, while a failed one is logged and leaves the user here.
 */
#include "Application/Presentation/Screens/SignIn/DemoPresenter.h"

#include "AppConfig/RuntimeSettings.h"
#include "Application/LogCategories.h"
#include "Application/Presentation/Navigation/Navigate.h"
#include "Core/Log.h"
#include "Engine/Device/Device.h"
#include "Platform/Services/IAuthService.h"

namespace ViviruZI::Application {

void DemoPresenter::OnShow()
{
    BuildPanel(
        UI::ScreenLayout::Demo, [this] { Showing::Run(OpenDemoAsync(), Logs::DemoPresenter, "Exception — ").Forget(); },
        [this] { Engine::Device::Current().Android().Activity->OpenUrl(_deps.RuntimeSettings->ProductWebsiteUrl); },
        Back());
    _panel->Configure(Branding(_deps.RuntimeSettings->LogoWithText));
}

Task<> DemoPresenter::OpenDemoAsync()
{
    const auto signIn = co_await _showing->Await(_deps.Platform->Auth()->AuthenticateWithDemoAsync(_showing->Token()));
    if (signIn.IsSuccess) {
        ResetTo(_deps, AppScreen::Home, "demo");
    } else {
        Log::Warning(Logs::DemoPresenter, "Demo auth failed — {}", signIn.Error);
        // The screen stays after a failure, so the button has to be released before the user can
        // try again.
        _panel->ReleaseOpenDemoButton();
    }
}

} // namespace ViviruZI::Application
