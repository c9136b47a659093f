/*
 * Signs in with a typed code and picks the next screen from the kind of session that comes back.
 * One attempt runs at a time under a token that OnHide cancels, except when the platform asks for
 * a confirmation: the attempt then outlives this screen and later replaces the waiting one.
 * Failures end in Refuse, which shows a message and empties the boxes.
 */
#include "Application/Presentation/Screens/SignIn/FillCodePresenter.h"

#include "AppConfig/RuntimeSettings.h"
#include "Application/LogCategories.h"
#include "Application/Presentation/Navigation/Navigate.h"
#include "Application/Presentation/Screens/SignIn/SignInRefusal.h"
#include "Core/Log.h"
#include "Core/ScopeExit.h"
#include "Core/Text/Strings.h"
#include "Localization/L.h"
#include "Platform/Services/IAuthService.h"

namespace ViviruZI::Application {
namespace {

constexpr size_t CodeLength = 6;

} // namespace

void FillCodePresenter::OnShow()
{
    // OnHide cancelled the last source, so each showing needs a new one.
    _attempt = {};
    BuildPanel(
        UI::ScreenLayout::FillCode, [this](const std::string& code) { SignInAsync(code).Forget(); },
        Opening(AppScreen::FillEmail), Back(), [haptics = _deps.Haptics] { haptics->PlayLight(); });
    _panel->Configure(Branding(_deps.RuntimeSettings->LogoWithText));
    _showing->FollowConnectivity([this](bool online) { _panel->SetNetworkEnabled(online); });
    // Ready for typing, without a tap on the boxes first.
    _panel->ClearCode();
}

void FillCodePresenter::OnHide()
{
    _attempt.Cancel();
}

Task<> FillCodePresenter::SignInAsync(std::string code)
{
    // Counted in UTF-16 units: five digits stop here, before a request is made.
    if (Utf16Length(code) != CodeLength) {
        Log::Warning(Logs::FillCodePresenter, "Invalid code length");
        co_return;
    }
    // A code can be used once, so a second tap would fail and wipe the first one's success off the screen.
    if (std::exchange(_isSigningIn, true))
        co_return;
    // Declared after the check above, so an ignored second tap does not clear the flag of the
    // attempt still running. It covers each later exit, exceptions included.
    const ScopeExit done([this] { _isSigningIn = false; });

    // Taken once, so the sign-in keeps this token when the callback below replaces _attempt.
    const auto token = _attempt.Token();
    const auto onWaitingForConfirmation = [this] {
        // This must come before the navigation: OnHide then cancels the new source, and the
        // running sign-in goes on waiting.
        _attempt = {};
        if (const auto navigator = _deps.Navigator.lock())
            navigator->NavigateTo(AppScreen::SharedDeviceWaiting);
    };
    try {
        const auto signIn = co_await WithCancellation(
            _deps.Platform->Auth()->AuthenticateWithCodeAsync(code, token, onWaitingForConfirmation), token);
        if (!signIn.IsSuccess) {
            _deps.Haptics->PlayError();
            Log::Warning(Logs::FillCodePresenter, "Auth failed — {}", signIn.Error);
            Refuse(NotificationOf(RefusalOf(signIn.Kind, signIn.Error)));
            co_return;
        }
        _deps.Haptics->PlaySuccess();
        if (signIn.Value.SessionType == SessionType::DeviceRegistration)
            ResetTo(_deps, AppScreen::SharedDeviceSuccess, signIn.Value);
        else
            ResetTo(_deps, signIn.Value.RequiresTermsAcceptance ? AppScreen::AcceptTerms : AppScreen::Home);
    } catch (const std::exception& error) {
        // After a cancellation the error leaves as a cancellation, with no log line and no
        // message.
        token.ThrowIfCancellationRequested();
        Log::Error(Logs::FillCodePresenter, "Exception — {}", error.what());
        Refuse(L::FillCode_Notification_SomethingWentWrong());
    }
}

void FillCodePresenter::Refuse(std::string message)
{
    // A sign-in that waited for confirmation can fail when this screen's panel is gone.
    if (!_panel)
        return;
    _panel->ShowNotification(std::move(message));
    _panel->ClearCode();
}

} // namespace ViviruZI::Application
