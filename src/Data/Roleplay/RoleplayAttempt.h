#pragma once

#include <optional>
#include <string>

#include "Core/Json/EnumTable.h"
#include "Core/Json/JsonFwd.h"
#include "Core/Time/DateTime.h"

namespace ViviruZI::inline Data {

enum class RoleplayUnavailableReason { Budget, Concurrency };
EnumTable DescribeEnum(RoleplayUnavailableReason);

/// Whether a conversation can start now.
struct RoleplayAvailability {
    bool Available = false;
    std::optional<RoleplayUnavailableReason> Reason;

    static JsonMembers<RoleplayAvailability> JsonTable();
    bool operator==(const RoleplayAvailability&) const = default;
};

struct RoleplayAttemptRef {
    std::string Id;

    static JsonMembers<RoleplayAttemptRef> JsonTable();
    bool operator==(const RoleplayAttemptRef&) const = default;
};

/// The answer to starting an attempt.
struct RoleplayStart {
    std::optional<RoleplayAttemptRef> Attempt;
    /// The credential for the conversation service.
    std::string SessionToken;
    std::optional<DateTime> ExpiresAt;
    std::optional<int> MaxDurationSeconds;
    /// Without one the persona greets by itself.
    std::string OpeningLine;

    std::string AttemptId() const { return Attempt ? Attempt->Id : std::string(); }

    static JsonMembers<RoleplayStart> JsonTable();
    bool operator==(const RoleplayStart&) const = default;
};

enum class RoleplayEndReason { PersonaEnded, TimeUp, TraineeLeft, SilenceTimeout, ConnectionLost };
EnumTable DescribeEnum(RoleplayEndReason);

} // namespace ViviruZI::inline Data
