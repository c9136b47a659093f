#pragma once

#include "Core/Json/JsonFwd.h"
#include "Core/Time/DateTime.h"

#include <string>

namespace ViviruZI::Platform {

/// A re-registration that an administrator had not yet confirmed when the application stopped waiting.
struct PendingRegistration {
    std::string VerificationCode;
    /// The tokens of the registration session, with which its state can be read.
    std::string AccessToken;
    std::string RefreshToken;
    DateTime EnteredAt;
    DateTime ExpiresAt;

    bool operator==(const PendingRegistration&) const = default;
    static JsonMembers<PendingRegistration> JsonTable();
};

} // namespace ViviruZI::Platform
