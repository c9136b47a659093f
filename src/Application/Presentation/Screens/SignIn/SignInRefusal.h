#pragma once

#include <string>
#include <string_view>

namespace ViviruZI::Application {

/// Why a sign-in with a code failed, as far as the failure's text tells.
enum class SignInRefusal {
    /// The platform refused the code.
    WrongCode,
    TooManyAttempts,
    /// The platform answered with an error of its own (HTTP 5xx).
    PlatformError,
    /// Nothing answered in time, or the connection broke off.
    PlatformSilent,
    /// Something answered, but no platform is at this address (HTTP 404).
    PlatformNotHere,
    /// The device is on a network, and the platform's host name is not known on it.
    AddressNotFound,
};

/// Reads the markers that the platform's client puts into its failures.
SignInRefusal RefusalOf(std::string_view error);
/// What the code screen says about it.
std::string NotificationOf(SignInRefusal refusal);

} // namespace ViviruZI::Application
