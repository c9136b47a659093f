#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Core/Json/JsonFwd.h"
#include "Core/Time/DateTime.h"
#include "Data/Attempts/EventInputData.h"
#include "Data/Roleplay/RoleplayAttempt.h"

namespace ViviruZI::inline Data {

/// How a role-play attempt ended. The platform judges the conversation only once it has been told.
struct RoleplayEnding {
    std::string AttemptId;
    RoleplayEndReason Reason = RoleplayEndReason::TraineeLeft;

    static JsonMembers<RoleplayEnding> JsonTable();
    bool operator==(const RoleplayEnding&) const = default;
};

/// A finished run, or the end of a role-play, that waits for delivery. The queue file is a JSON array of these.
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
    /// Set, in place of events, for the end of a role-play.
    std::optional<RoleplayEnding> RoleplayEnd;

    static JsonMembers<PendingAttempt> JsonTable();
    bool operator==(const PendingAttempt&) const = default;
};

} // namespace ViviruZI::inline Data
