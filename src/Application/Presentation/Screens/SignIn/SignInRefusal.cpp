#include "Application/Presentation/Screens/SignIn/SignInRefusal.h"

#include "Core/Http/HttpTypes.h"
#include "Core/Text/Strings.h"
#include "Localization/L.h"

#include <regex>

namespace ViviruZI::Application {

SignInRefusal RefusalOf(std::string_view error)
{
    if (error.find("[RATE_LIMIT_EXCEEDED]") != std::string_view::npos)
        return SignInRefusal::TooManyAttempts;
    if (error.starts_with("HTTP 404"))
        return SignInRefusal::PlatformNotHere;
    static const std::regex serverError(R"(^HTTP 5\d\d\b)");
    if (std::regex_search(error.begin(), error.end(), serverError))
        return SignInRefusal::PlatformError;
    // The client's own words for a request that got no answer, or none that it could read.
    constexpr std::string_view RequestFailed = "Request failed:";
    if (error.starts_with(RequestFailed))
        return Trim(error.substr(RequestFailed.size())) == AddressNotFoundText ? SignInRefusal::AddressNotFound
                                                                               : SignInRefusal::PlatformSilent;
    return SignInRefusal::WrongCode;
}

std::string NotificationOf(SignInRefusal refusal)
{
    switch (refusal) {
    case SignInRefusal::TooManyAttempts: return L::FillCode_Notification_TooManyAttempts();
    case SignInRefusal::PlatformError: return L::FillCode_Notification_PlatformError();
    case SignInRefusal::PlatformSilent: return L::FillCode_Notification_PlatformSilent();
    case SignInRefusal::PlatformNotHere: return L::FillCode_Notification_PlatformNotHere();
    case SignInRefusal::AddressNotFound: return L::FillCode_Notification_AddressNotFound();
    case SignInRefusal::WrongCode: break;
    }
    return L::FillCode_Notification_WrongCode();
}

} // namespace ViviruZI::Application
