/*
 * Describes the platform records to the JSON layer. Each table pairs a key with a pointer to the
 * member that holds its value, and the enum table pairs each value with its text. Members can be
 * renamed freely, but a key is the name used in the JSON itself and has to stay as it is.
 */
#include "Core/Json/Json.h"
#include "Platform/Records/AuthInfo.h"
#include "Platform/Records/ContentRecords.h"
#include "Platform/Records/DeviceInfo.h"
#include "Platform/Records/PendingRegistration.h"
#include "Platform/Records/ScenarioManifest.h"

namespace ViviruZI::Platform {

// The parameter is unnamed because only its type matters: it selects the overload for this enum.
EnumTable DescribeEnum(AccessMode)
{
    return {"AccessMode", {{AccessMode::Temporary, "Temporary"}, {AccessMode::Permanent, "Permanent"}}};
}

JsonMembers<DeviceInfo> DeviceInfo::JsonTable()
{
    // Every row but `verificationCode` passes `JsonKeepEmpty`; that code is empty on any device
    // that is not shared.
    return {
        {"id", &DeviceInfo::Id, JsonKeepEmpty<std::string>()},
        {"os", &DeviceInfo::Os, JsonKeepEmpty<std::string>()},
        {"model", &DeviceInfo::Model, JsonKeepEmpty<std::string>()},
        {"type", &DeviceInfo::Type, JsonKeepEmpty<std::string>()},
        {"appVersion", &DeviceInfo::AppVersion, JsonKeepEmpty<std::string>()},
        {"verificationCode", &DeviceInfo::VerificationCode},
    };
}

JsonMembers<PendingRegistration> PendingRegistration::JsonTable()
{
    return {
        {"verificationCode", &PendingRegistration::VerificationCode},
        {"accessToken", &PendingRegistration::AccessToken},
        {"refreshToken", &PendingRegistration::RefreshToken},
        {"enteredAt", &PendingRegistration::EnteredAt},
        {"expiresAt", &PendingRegistration::ExpiresAt},
    };
}

// These keys begin with a capital, unlike those of the other tables here. Manifests already lying
// beside downloaded scenarios use them, so the spelling must not be brought into line with the
// rest.
JsonMembers<ScenarioManifest> ScenarioManifest::JsonTable()
{
    return {
        {"ScenarioId", &ScenarioManifest::ScenarioId},
        {"DraftId", &ScenarioManifest::DraftId},
        {"Testing", &ScenarioManifest::Testing},
        {"Status", &ScenarioManifest::Status},
        {"MediaSize", &ScenarioManifest::MediaSize},
        {"DownloadedAt", &ScenarioManifest::DownloadedAt},
        {"ExpectedFileCount", &ScenarioManifest::ExpectedFileCount},
    };
}

JsonMembers<ScenarioCheckEntry> ScenarioCheckEntry::JsonTable()
{
    return {
        {"id", &ScenarioCheckEntry::Id},
        {"draftId", &ScenarioCheckEntry::DraftId},
        {"testing", &ScenarioCheckEntry::Testing},
    };
}

// The elements of `scenarios` are described by the table of `ScenarioCheckEntry` above.
JsonMembers<CourseCheckEntry> CourseCheckEntry::JsonTable()
{
    return {
        {"id", &CourseCheckEntry::Id},
        {"name", &CourseCheckEntry::Name},
        {"description", &CourseCheckEntry::Description},
        {"client", &CourseCheckEntry::Client},
        {"scenarios", &CourseCheckEntry::Scenarios},
    };
}

} // namespace ViviruZI::Platform
