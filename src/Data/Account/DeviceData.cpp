/*
 * Pairs JSON keys and enum texts with the device's data. The tables mirror the nesting of the
 * structs: a device holds groups, which hold users, and may hold a cohort membership, which may
 * hold the cohort.
 */
#include "Data/Account/DeviceData.h"

#include "Core/Json/JsonMember.h"

namespace ViviruZI::inline Data {

EnumTable DescribeEnum(DeviceRegistration)
{
    using enum DeviceRegistration;
    // The argument's value plays no part; its type selects the overload. Each enumerator has a row
    // with its own name and an upper-case form, so a new enumerator needs a row too.
    return {"DeviceRegistration",
            {
                {RegisteredTrainee, "RegisteredTrainee", "REGISTERED_TRAINEE"},
                {RegisteredAnonymous, "RegisteredAnonymous", "REGISTERED_ANONYMOUS"},
                {RegisteredGroup, "RegisteredGroup", "REGISTERED_GROUP"},
                {Unregistered, "Unregistered", "UNREGISTERED"},
            }};
}

JsonMembers<GroupData> GroupData::JsonTable()
{
    return {
        {"id", &GroupData::Id},
        {"name", &GroupData::Name},
        {"users", &GroupData::Users},
    };
}

JsonMembers<CohortData> CohortData::JsonTable()
{
    // A cohort is identified under "uuid", where the other tables here use "id".
    return {
        {"uuid", &CohortData::Uuid},
        {"name", &CohortData::Name},
        {"recordingEnabled", &CohortData::RecordingEnabled},
    };
}

JsonMembers<CohortDeviceData> CohortDeviceData::JsonTable()
{
    return {
        {"id", &CohortDeviceData::Id},
        {"status", &CohortDeviceData::Status},
        {"streamKitSessionId", &CohortDeviceData::StreamKitSessionId},
        {"cohort", &CohortDeviceData::Cohort},
    };
}

JsonMembers<DeviceData> DeviceData::JsonTable()
{
    // The two optional flags can tell an unset value from false.
    return {
        {"id", &DeviceData::Id},
        {"name", &DeviceData::Name},
        {"clientName", &DeviceData::ClientName},
        {"registration", &DeviceData::Registration},
        {"disableDeleteDownload", &DeviceData::DisableDeleteDownload},
        {"signOutAfterSleep", &DeviceData::SignOutAfterSleep},
        {"groups", &DeviceData::Groups},
        {"activeCohortDevice", &DeviceData::ActiveCohortDevice},
    };
}

} // namespace ViviruZI::inline Data
