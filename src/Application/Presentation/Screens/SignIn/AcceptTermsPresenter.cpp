/*
 * Shows the terms and sends the user's agreement to the platform. Only an accepted answer leads on
 * to Home; a failure is logged and the screen stays.
 */
#include "Application/Presentation/Screens/SignIn/AcceptTermsPresenter.h"

#include "AppConfig/RuntimeSettings.h"
#include "Application/LogCategories.h"
#include "Application/Presentation/Navigation/Navigate.h"
#include "Core/Log.h"
#include "Platform/Services/IAuthService.h"

namespace ViviruZI::Application {

void AcceptTermsPresenter::OnShow()
{
    // The log category and prefix go along with the task, for what AgreeAsync does not handle
    // itself.
    BuildPanel(UI::ScreenLayout::AcceptTerms,
               [this] { Showing::Run(AgreeAsync(), Logs::AcceptTermsPresenter, "Exception — ").Forget(); });
    _panel->Configure(Branding(_deps.RuntimeSettings->LogoWithText));
}

Task<> AcceptTermsPresenter::AgreeAsync()
{
    const auto result = co_await _showing->Await(_deps.Platform->Auth()->AcceptTermsAsync(_showing->Token()));
    if (result.IsSuccess)
        ResetTo(_deps, AppScreen::Home);
    else
        Log::Warning(Logs::AcceptTermsPresenter, "Accept terms failed — {}", result.Error);
}

} // namespace ViviruZI::Application
