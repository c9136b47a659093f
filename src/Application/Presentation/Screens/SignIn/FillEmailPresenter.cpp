/*
 * Sends the typed address to the platform, with a language and a theme for the e-mail, and opens
 * the confirmation when the request succeeds. A failure stays on this screen, and NoticeOf turns
 * it into words, mostly borrowed from the code screen.
 */
#include "Application/Presentation/Screens/SignIn/FillEmailPresenter.h"

#include "AppConfig/RuntimeSettings.h"
#include "Application/LogCategories.h"
#include "Application/Presentation/Navigation/Navigate.h"
#include "Application/Presentation/Screens/SignIn/SignInRefusal.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Localization/L.h"
#include "Platform/Services/IAuthService.h"
#include "Utils/SystemLanguage.h"

namespace ViviruZI::Application {
namespace {

/// The platform writes its e-mails in these languages.
std::string EmailLocale()
{
    const auto code = Utils::LanguageHelper::Get2LetterISOCodeFromSystemLanguage();
    // The comparison is exact and in capitals: "NL" stays "NL", while "PL" or any other code gives
    // "EN".
    return std::ranges::count(std::array{"NL", "FR", "DE", "IT", "PT", "ES"}, code) > 0 ? code : "EN";
}

/// What keeps the request from the platform is told as the code screen tells it; what the platform refuses, other than
/// the address, is nothing that the trainee can mend.
std::string NoticeOf(const Result<>& failure)
{
    // Both are needed: the tag counts only in a refusal by the platform, not in the text of
    // another kind of failure.
    if (failure.Kind == FailureKind::Refused && Contains(failure.Error, "[VALIDATION_FAILED]"))
        return L::FillEmail_Notification_InvalidEmail();
    // RefusalOf gives WrongCode for any refusal but a rate limit. No code was typed here, so that
    // one case gets the general message. A refusal with "[RATE_LIMIT_EXCEEDED]" still becomes
    // TooManyAttempts and keeps its own text.
    const SignInRefusal refusal = RefusalOf(failure.Kind, failure.Error);
    return refusal == SignInRefusal::WrongCode ? L::FillCode_Notification_SomethingWentWrong()
                                               : NotificationOf(refusal);
}

} // namespace

void FillEmailPresenter::OnShow()
{
    const auto submit = [this](const std::string& email) {
        Showing::Run(SubmitAsync(email), Logs::FillEmailPresenter, "Exception — ").Forget();
    };
    BuildPanel(UI::ScreenLayout::FillEmail, submit, Back());
    _panel->Configure(Branding(_deps.RuntimeSettings->LogoWithText));
    _showing->FollowConnectivity([this](bool online) { _panel->SetNetworkEnabled(online); });
}

Task<> FillEmailPresenter::SubmitAsync(std::string email)
{
    // Only an empty address is stopped here; the platform judges the rest, and its verdict comes
    // back through NoticeOf.
    if (email.empty()) {
        Log::Warning(Logs::FillEmailPresenter, "Empty email");
        _panel->ShowError(L::FillEmail_Notification_InvalidEmail());
        co_return;
    }
    const auto theme = _deps.RuntimeSettings->ThemeTag;
    // The theme travels by name, except NA, which is sent as an empty string.
    const auto result = co_await _showing->Await(_deps.Platform->Auth()->RequestLoginByEmailAsync(
        email, EmailLocale(), theme == AppConfig::Theme::NA ? "" : EnumName(theme), _showing->Token()));
    if (result.IsSuccess) {
        PushScreen(_deps, AppScreen::EmailSent, email);
        co_return;
    }
    Log::Warning(Logs::FillEmailPresenter, "Request failed — {}", result.Error);
    _panel->ShowError(NoticeOf(result));
}

} // namespace ViviruZI::Application
