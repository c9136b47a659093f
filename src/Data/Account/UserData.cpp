/*
 * Maps a user record to its JSON object, member by member.
 */
#include "Data/Account/UserData.h"

#include "Core/Json/JsonMember.h"

namespace ViviruZI::inline Data {

JsonMembers<UserData> UserData::JsonTable()
{
    // Two flags drop their prefix: `IsAdministrator` is "administrator" and `IsAnonymous` is
    // "anonymous" in the JSON.
    return {
        {"id", &UserData::Id},
        {"activated", &UserData::Activated},
        {"administrator", &UserData::IsAdministrator},
        {"anonymous", &UserData::IsAnonymous},
        {"email", &UserData::Email},
        {"firstName", &UserData::FirstName},
        {"lastName", &UserData::LastName},
        {"hasAcceptedTermsOfUse", &UserData::HasAcceptedTermsOfUse},
    };
}

} // namespace ViviruZI::inline Data
