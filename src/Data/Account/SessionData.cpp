/*
 * Holds the tables that tie the session types to their JSON form: two spellings for each
 * enumerator and one key for each data member.
 */
#include "Data/Account/SessionData.h"

#include "Core/Json/JsonMember.h"

namespace ViviruZI::inline Data {

EnumTable DescribeEnum(SessionType)
{
    using enum SessionType;
    // The second spelling is written out because upper-casing the first would not give it:
    // `DeviceRegistration` needs the underscore of "DEVICE_REGISTRATION".
    return {"SessionType",
            {
                {Login, "Login", "LOGIN"},
                {Lms, "Lms", "LMS"},
                {DeviceRegistration, "DeviceRegistration", "DEVICE_REGISTRATION"},
                {Anonymous, "Anonymous", "ANONYMOUS"},
            }};
}

EnumTable DescribeEnum(SessionEvent)
{
    using enum SessionEvent;
    return {"SessionEvent", {{Start, "Start", "START"}, {Close, "Close", "CLOSE"}}};
}

JsonMembers<SessionResourceRef> SessionResourceRef::JsonTable()
{
    return {{"id", &SessionResourceRef::Id}};
}

JsonMembers<SessionData> SessionData::JsonTable()
{
    // The keys are literals of their own, so renaming a member leaves the JSON unchanged, while
    // changing a key changes what is read and written.
    return {
        {"id", &SessionData::Id},
        {"sessionType", &SessionData::SessionType},
        {"state", &SessionData::State},
        {"verificationCode", &SessionData::VerificationCode},
        {"expiresAt", &SessionData::ExpiresAt},
        {"launchCode", &SessionData::LaunchCode},
        {"lmsName", &SessionData::LmsName},
        {"lmsType", &SessionData::LmsType},
        {"groupName", &SessionData::GroupName},
        {"scenarios", &SessionData::Scenarios},
        {"courses", &SessionData::Courses},
    };
}

} // namespace ViviruZI::inline Data
