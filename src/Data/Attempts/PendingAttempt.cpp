#include "Data/Attempts/PendingAttempt.h"

#include "Core/Json/JsonMember.h"

namespace ViviruZI::inline Data {

JsonMembers<PendingAttempt> PendingAttempt::JsonTable()
{
    return {
        {"id", &PendingAttempt::Id},
        {"accessToken", &PendingAttempt::AccessToken},
        {"refreshToken", &PendingAttempt::RefreshToken},
        {"lostReported", &PendingAttempt::LostReported},
        {"createdAt", &PendingAttempt::CreatedAt},
        {"retryCount", &PendingAttempt::RetryCount},
        {"events", &PendingAttempt::Events},
    };
}

} // namespace ViviruZI::inline Data
