#pragma once

#include "Data/FailureKind.h"

#include <string_view>

namespace ViviruZI::Platform {

/// The states of a registration session that mean something to us; in any other it is still open.
namespace RegistrationState {
inline constexpr std::string_view ConfirmationRequired = "confirmation_required";
inline constexpr std::string_view Completed = "completed";
inline constexpr std::string_view Expired = "expired";
inline constexpr std::string_view Closed = "closed";
} // namespace RegistrationState

/// Whether the platform itself said that this device cannot be recovered, as opposed to not having been reached.
bool IsDefinitiveRecoveryRejection(bool grantSucceeded, FailureKind kind, std::string_view error);

/// Whether a request may have failed because of its token.
bool IsAuthRejection(FailureKind kind);

} // namespace ViviruZI::Platform
