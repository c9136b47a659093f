#pragma once

#include <optional>
#include <string>

#include "Core/Time/DateTime.h"
#include "Data/Account/DeviceData.h"
#include "Data/Account/SessionData.h"

namespace ViviruZI::inline Data {

/// What a token says about itself. Nothing here is verified: that is left to the platform.
struct TokenClaims {
    /// Empty when no user is signed in.
    std::string UserId;
    std::string DeviceId;
    bool IsAnonymous = false;
    bool IsDemo = false;
    std::optional<Data::SessionType> SessionType;
    std::string SessionId;
    std::optional<Data::DeviceRegistration> DeviceRegistration;
    /// The issuer.
    std::string HostName;
    std::string Audience;
    DateTime IssuedAt;
    DateTime ExpiresAt;

    bool IsExpired() const { return DateTime::UtcNow() >= ExpiresAt; }

    bool operator==(const TokenClaims&) const = default;
};

} // namespace ViviruZI::inline Data
