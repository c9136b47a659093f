/*
 * Turns a technical failure into a message in two steps: RefusalOf groups the failure kinds by
 * what the user can do about them, and NotificationOf picks the text for a group. The e-mail
 * screen uses both too, so a changed grouping shows on both screens.
 */
#include "Application/Presentation/Screens/SignIn/SignInRefusal.h"

#include "Localization/L.h"

namespace ViviruZI::Application {

SignInRefusal RefusalOf(FailureKind kind, std::string_view error)
{
    // There is no default, so a compiler can warn when a new kind is not listed. Until it is, it
    // falls to the return at the end, as Other does.
    switch (kind) {
    case FailureKind::Refused:
        // The tag may stand anywhere in the text: "[RATE_LIMIT_EXCEEDED] slow down" gives
        // TooManyAttempts, and a refusal without it gives WrongCode.
        return error.find("[RATE_LIMIT_EXCEEDED]") != std::string_view::npos ? SignInRefusal::TooManyAttempts
                                                                             : SignInRefusal::WrongCode;
    // The platform answers a code that earns no token as it answers a token that it refuses.
    case FailureKind::Unauthorized: return SignInRefusal::WrongCode;
    case FailureKind::NoAnswer:
    case FailureKind::Unreached:
    case FailureKind::Untrusted: return SignInRefusal::PlatformSilent;
    case FailureKind::AddressNotFound: return SignInRefusal::AddressNotFound;
    case FailureKind::NotFound: return SignInRefusal::PlatformNotHere;
    case FailureKind::Redirected:
    case FailureKind::Forbidden:
    case FailureKind::NotGraphQL: return SignInRefusal::NotThePlatform;
    case FailureKind::Rejected:
    case FailureKind::ServerError:
    case FailureKind::Unreadable: return SignInRefusal::PlatformError;
    case FailureKind::Other: break;
    }
    return SignInRefusal::SomethingWentWrong;
}

std::string NotificationOf(SignInRefusal refusal)
{
    // Again without a default: a new refusal needs a line here, or it gets the general message.
    switch (refusal) {
    case SignInRefusal::WrongCode: return L::FillCode_Notification_WrongCode();
    case SignInRefusal::TooManyAttempts: return L::FillCode_Notification_TooManyAttempts();
    case SignInRefusal::PlatformError: return L::FillCode_Notification_PlatformError();
    case SignInRefusal::PlatformSilent: return L::FillCode_Notification_PlatformSilent();
    case SignInRefusal::PlatformNotHere: return L::FillCode_Notification_PlatformNotHere();
    case SignInRefusal::AddressNotFound: return L::FillCode_Notification_AddressNotFound();
    case SignInRefusal::NotThePlatform: return L::FillCode_Notification_NotThePlatform();
    case SignInRefusal::SomethingWentWrong: break;
    }
    return L::FillCode_Notification_SomethingWentWrong();
}

} // namespace ViviruZI::Application
