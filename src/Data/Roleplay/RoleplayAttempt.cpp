/*
 * Describes the start and the end of a conversation attempt for JSON: each `JsonTable` binds keys
 * to members, and each `DescribeEnum` gives enumerators their texts. `RoleplayStart` nests a
 * `RoleplayAttemptRef`, whose own table covers the inner object.
 */
#include "Data/Roleplay/RoleplayAttempt.h"

#include "Core/Json/JsonMember.h"

namespace ViviruZI::inline Data {

EnumTable DescribeEnum(RoleplayUnavailableReason)
{
    using enum RoleplayUnavailableReason;
    return {"RoleplayUnavailableReason", {{Budget, "Budget", "BUDGET"}, {Concurrency, "Concurrency", "CONCURRENCY"}}};
}

JsonMembers<RoleplayAvailability> RoleplayAvailability::JsonTable()
{
    return {{"available", &RoleplayAvailability::Available}, {"reason", &RoleplayAvailability::Reason}};
}

JsonMembers<RoleplayAttemptRef> RoleplayAttemptRef::JsonTable()
{
    return {{"id", &RoleplayAttemptRef::Id}};
}

JsonMembers<RoleplayStart> RoleplayStart::JsonTable()
{
    // In an answer with {"attempt": {"id": "a1"}} this table covers the outer key and the one
    // above covers `id`; `AttemptId` then gives "a1".
    return {
        {"attempt", &RoleplayStart::Attempt},         {"sessionToken", &RoleplayStart::SessionToken},
        {"expiresAt", &RoleplayStart::ExpiresAt},     {"maxDurationSeconds", &RoleplayStart::MaxDurationSeconds},
        {"openingLine", &RoleplayStart::OpeningLine},
    };
}

EnumTable DescribeEnum(RoleplayEndReason)
{
    using enum RoleplayEndReason;
    // Each reason has two texts, such as "TimeUp" and "TIME_UP", and both belong to the same
    // enumerator.
    return {"RoleplayEndReason",
            {
                {PersonaEnded, "PersonaEnded", "PERSONA_ENDED"},
                {TimeUp, "TimeUp", "TIME_UP"},
                {TraineeLeft, "TraineeLeft", "TRAINEE_LEFT"},
                {SilenceTimeout, "SilenceTimeout", "SILENCE_TIMEOUT"},
                {ConnectionLost, "ConnectionLost", "CONNECTION_LOST"},
            }};
}

} // namespace ViviruZI::inline Data
