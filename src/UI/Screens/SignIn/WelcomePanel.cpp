/*
 * Offers sign-in, the demo and the settings over a cover picture, and shows connection notices at
 * the bottom. Sign-in and demo are attached to PressOnce, and SetNetworkButtonsEnabled releases
 * them through it too. The connection notice is built when needed and destroyed when hidden, so
 * its two references are empty in between and are tested before use.
 */
#include "UI/Screens/SignIn/WelcomePanel.h"

#include "Localization/L.h"
#include "UI/Utils/BrandColors.h"
#include "UI/Utils/ButtonHover.h"
#include "UI/Utils/PictureSlot.h"
#include "UI/Utils/PressOnce.h"

namespace ViviruZI::UI {

WelcomePanel::WelcomePanel(const Template& layout, Action onSignIn, Action onDemo, Action onSettings)
    : ScreenPanel(layout),
      _signIn(Get<Button>("#signin-button")),
      _demo(Get<Button>("#demo-button")),
      _settings(OnClick("#settings-button", std::move(onSettings)))
{
    _signIn->SetText(L::Welcome_Button_SignIn());
    PressOnce::Attach(_signIn, std::move(onSignIn));

    _demo->SetText(L::Welcome_Button_Demo());
    // An empty action hides the button but keeps the element, so later calls can still use _demo.
    if (onDemo)
        PressOnce::Attach(_demo, std::move(onDemo));
    else
        _demo->AddClass("hidden");
}

void WelcomePanel::Configure(const Picture& coverImage, const Picture& logoImage)
{
    ShowPicture(Get("#welcome-cover"), coverImage);
    ShowPicture(Get("#welcome-logo"), logoImage);
    // The colour is applied here and not in the constructor, so the button has its brand fill only
    // after Configure.
    ButtonHover::Fill(_signIn, BrandColors::Primary);
}

void WelcomePanel::HideAllButtons()
{
    for (const auto& button : {_signIn, _demo, _settings})
        button->AddClass("hidden");
}

void WelcomePanel::ShowOfflineNotification()
{
    const Ref<> bar = Get("#welcome-bottom")->Add().WithClass("standard-notification standard-notification--visible");
    bar->Add<Label>(L::Welcome_Notification_FirstTimeOffline()).WithClass("standard-notification__label");
}

void WelcomePanel::ShowConnectionProblem(const std::string& text, Action onTryAgain)
{
    // Removes the earlier notice first, so that there is at most one, with the new text and
    // action.
    HideConnectionProblem();
    _connectionProblem = Get("#welcome-bottom")
                             ->Add()
                             .WithName("connection-problem")
                             .WithClass("standard-notification standard-notification--visible connection-problem");
    _connectionProblem->Add<Label>(text).WithName("connection-problem-label").WithClass("standard-notification__label");
    _tryAgain = _connectionProblem->Add<Button>(L::Connection_Button_TryAgain())
                    .WithName("connection-try-again")
                    .WithClass("btn btn--quiet connection-problem__try-again");
    _tryAgain->OnClick(std::move(onTryAgain));
}

void WelcomePanel::HideConnectionProblem()
{
    if (_connectionProblem)
        _connectionProblem->Destroy();
    // Cleared along with the element, so that a second hide does nothing and SetTryingAgain does
    // not touch a destroyed button.
    _connectionProblem = {};
    _tryAgain = {};
}

void WelcomePanel::SetTryingAgain(bool trying)
{
    // Without a notice there is nothing to change. A new notice starts with its button enabled,
    // whatever was set on the one before.
    if (_tryAgain) {
        _tryAgain->SetEnabled(!trying);
        _tryAgain->Style().SetOpacity(trying ? 0.6f : 1);
    }
}

void WelcomePanel::SetNetworkButtonsEnabled(bool enabled)
{
    // The settings button is left out on purpose of reach: it stays usable offline.
    PressOnce::Release(_signIn, enabled);
    PressOnce::Release(_demo, enabled);
}

} // namespace ViviruZI::UI
