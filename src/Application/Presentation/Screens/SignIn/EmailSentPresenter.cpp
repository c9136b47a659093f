/*
 * Shows the address that the sign-in e-mail went to, with one action that resets to the code
 * screen and two that go back.
 */
#include "Application/Presentation/Screens/SignIn/EmailSentPresenter.h"

#include "AppConfig/RuntimeSettings.h"

namespace ViviruZI::Application {

EmailSentPresenter::EmailSentPresenter(PresenterDependencies deps, std::string email)
    : PanelPresenter(std::move(deps)), _email(std::move(email))
{
}

void EmailSentPresenter::OnShow()
{
    BuildPanel(UI::ScreenLayout::EmailSent, Resetting(AppScreen::FillCode), Back(), Back());
    _panel->Configure(Branding(_deps.RuntimeSettings->LogoWithText), _email);
}

} // namespace ViviruZI::Application
