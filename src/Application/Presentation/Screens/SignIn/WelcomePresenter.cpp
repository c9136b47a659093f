/*
 * Runs the first screen in one of two ways, by the build's access type. A normal build offers the
 * code, demo and settings screens, and keeps the connection notice in step with the network
 * checker. An anonymous build hides the buttons and tries to sign in when connectivity is
 * reported, with _isAutoNavigating keeping a second attempt from starting beside the first.
 */
#include "Application/Presentation/Screens/SignIn/WelcomePresenter.h"

#include "AppConfig/RuntimeSettings.h"
#include "Application/LogCategories.h"
#include "Application/Presentation/Navigation/Navigate.h"
#include "Application/Presentation/Services/ConnectionWords.h"
#include "Core/Log.h"
#include "Data/Services/INetworkChecker.h"
#include "Platform/Services/IAuthService.h"

namespace ViviruZI::Application {

void WelcomePresenter::OnShow()
{
    const auto& settings = *_deps.RuntimeSettings;
    const bool isAnonymousBuild = settings.AccessType == AppConfig::AccessType::Anonymous;
    BuildPanel(UI::ScreenLayout::Welcome, OpeningWithTick(AppScreen::FillCode),
               settings.HasDemoAccess ? OpeningWithTick(AppScreen::Demo) : nullptr, Opening(AppScreen::Settings));
    _panel->Configure(Branding(CoverImage(settings)), Branding(settings.LogoWithText));

    if (!isAnonymousBuild) {
        _showing->FollowConnectivity([this](bool online) { _panel->SetNetworkButtonsEnabled(online); });
        _showing->Listen(_deps.Platform->Network()->OnProblemChanged, [this] { SayWhyThePlatformIsAway(); });
        // The listener hears only of changes, so a problem that already exists has to be shown
        // now.
        return SayWhyThePlatformIsAway();
    }
    _panel->HideAllButtons();
    if (!_deps.Platform->Network()->IsConnected())
        _panel->ShowOfflineNotification();
    _showing->FollowConnectivity([this](bool online) {
        // A login that failed is tried again at the next report of being online; one that runs or
        // has succeeded is not.
        if (online && !_isAutoNavigating)
            TryAnonymousLoginAsync().Forget();
    });
}

const std::string& WelcomePresenter::CoverImage(const AppConfig::RuntimeSettings& settings)
{
    const bool isUpright = UI::CurrentFormFactor() == UI::FormFactor::Phone;
    return isUpright ? settings.CoverImagePortrait : settings.CoverImageLandscape;
}

void WelcomePresenter::SayWhyThePlatformIsAway()
{
    const auto notice = ConnectionWords::Notice(*_deps.Platform->Network());
    // This also runs when a problem is over, and then takes the old notice away.
    if (!notice)
        return _panel->HideConnectionProblem();
    _panel->ShowConnectionProblem(*notice, [this] {
        _deps.Haptics->PlayLight();
        Showing::Run(TryAgainAsync(), Logs::WelcomePresenter, "the new check failed: ").Forget();
    });
}

Task<> WelcomePresenter::TryAgainAsync()
{
    // Keeps the showing in which the user tapped, even if _showing changes during the wait.
    const auto showing = _showing;
    _panel->SetTryingAgain(true);
    co_await showing->Await(_deps.Platform->Network()->CheckNowAsync());
    _panel->SetTryingAgain(false);
}

UI::Action WelcomePresenter::OpeningWithTick(AppScreen screen) const
{
    // The haptics and the opening action are captured by value, so the tick does not go through
    // the presenter.
    return [haptics = _deps.Haptics, open = Opening(screen)] {
        haptics->PlayLight();
        open();
    };
}

Task<> WelcomePresenter::TryAnonymousLoginAsync()
{
    // Set before the wait, so a connectivity report during the login does not start another.
    _isAutoNavigating = true;
    const auto signIn = co_await _deps.Platform->Auth()->AuthenticateWithAppCredentialAsync();
    // Stays set after a success, while Home replaces this screen; a reported failure clears it for
    // the next attempt.
    _isAutoNavigating = signIn.IsSuccess;
    if (signIn.IsSuccess)
        ResetTo(_deps, AppScreen::Home);
    else
        Log::Warning(Logs::WelcomePresenter, "Anonymous app login failed: {}", signIn.Error);
}

} // namespace ViviruZI::Application
