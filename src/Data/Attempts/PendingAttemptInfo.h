#pragma once

#include <chrono>
#include <string>

#include "Core/Time/DateTime.h"
#include "Data/Attempts/PendingAttempt.h"

namespace ViviruZI::inline Data {

/// A queued attempt without its credentials, for diagnostics.
struct PendingAttemptInfo {
    std::string Id;
    DateTime CreatedAt;
    int RetryCount = 0;
    int EventCount = 0;
    /// The distinct ids in order of appearance, joined by commas.
    std::string ScenarioIds;
    /// A token that cannot be decoded counts as expired.
    bool AccessTokenExpired = false;
    bool RefreshTokenExpired = false;
    bool LostReported = false;

    static PendingAttemptInfo Of(const PendingAttempt& attempt);

    std::chrono::duration<double> Age() const { return DateTime::UtcNow() - CreatedAt; }
};

} // namespace ViviruZI::inline Data
