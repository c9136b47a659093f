#pragma once

#include "Data/FailureKind.h"

#include <string>
#include <string_view>

namespace ViviruZI::Application {

/// Why a sign-in with a code failed, as far as the trainee can do something about it.
enum class SignInRefusal {
    /// The platform refused the code.
    WrongCode,
    TooManyAttempts,
    /// The platform answered with an error of its own (HTTP 5xx), or with one that cannot be read.
    PlatformError,
    /// Nothing answered in time, the connection broke off, or its security was refused.
    PlatformSilent,
    /// Something answered, but no platform is at this address (HTTP 404).
    PlatformNotHere,
    /// The device is on a network, and the platform's host name is not known on it.
    AddressNotFound,
    /// Something on the way answered in the platform's place: a redirect, a web page (a network's sign-in page) or
    /// a proxy's refusal (HTTP 403).
    NotThePlatform,
    /// The player itself failed, after the platform had answered.
    SomethingWentWrong,
};

/// `error` is the failure's text, read only for the platform's own code of a refusal.
SignInRefusal RefusalOf(FailureKind kind, std::string_view error);
/// What the code screen says about it.
std::string NotificationOf(SignInRefusal refusal);

} // namespace ViviruZI::Application
