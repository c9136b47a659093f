#pragma once

#include <string>
#include <vector>

#include "Core/Json/JsonFwd.h"
#include "Core/Time/DateTime.h"
#include "Data/Attempts/EventInputData.h"

namespace ViviruZI::inline Data {

/// A finished run that waits for delivery. The queue file is a JSON array of these.
struct PendingAttempt {
    std::string Id;
    /// The attempt is delivered as whoever played it, not as whoever is signed in later.
    std::string AccessToken;
    std::string RefreshToken;
    /// The log has already said that this attempt does not reach the platform.
    bool LostReported = false;
    DateTime CreatedAt;
    int RetryCount = 0;
    std::vector<EventInputData> Events;

    static JsonMembers<PendingAttempt> JsonTable();
    bool operator==(const PendingAttempt&) const = default;
};

} // namespace ViviruZI::inline Data
