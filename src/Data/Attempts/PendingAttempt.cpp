/*
 * Maps queued attempts, and the role-play ending that one may hold, to JSON objects.
 */
#include "Data/Attempts/PendingAttempt.h"

#include "Core/Json/JsonMember.h"

namespace ViviruZI::inline Data {

JsonMembers<PendingAttempt> PendingAttempt::JsonTable()
{
    // Entries are stored under these keys, so after a key is changed, a queue written earlier no
    // longer matches that member. "roleplayEnd" holds a nested object with the keys of the table
    // below.
    return {
        {"id", &PendingAttempt::Id},
        {"accessToken", &PendingAttempt::AccessToken},
        {"refreshToken", &PendingAttempt::RefreshToken},
        {"lostReported", &PendingAttempt::LostReported},
        {"createdAt", &PendingAttempt::CreatedAt},
        {"retryCount", &PendingAttempt::RetryCount},
        {"events", &PendingAttempt::Events},
        {"roleplayEnd", &PendingAttempt::RoleplayEnd},
    };
}

JsonMembers<RoleplayEnding> RoleplayEnding::JsonTable()
{
    return {
        {"attemptId", &RoleplayEnding::AttemptId},
        {"reason", &RoleplayEnding::Reason},
    };
}

} // namespace ViviruZI::inline Data
