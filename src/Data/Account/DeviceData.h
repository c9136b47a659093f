#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Core/Json/EnumTable.h"
#include "Core/Json/JsonFwd.h"
#include "Data/Account/UserData.h"

namespace ViviruZI::inline Data {

enum class DeviceRegistration { RegisteredTrainee, RegisteredAnonymous, RegisteredGroup, Unregistered };
EnumTable DescribeEnum(DeviceRegistration);

/// Users who pick themselves on a shared device.
struct GroupData {
    std::string Id;
    std::string Name;
    std::vector<UserData> Users;

    static JsonMembers<GroupData> JsonTable();
    bool operator==(const GroupData&) const = default;
};

/// A classroom cohort.
struct CohortData {
    std::string Uuid;
    std::string Name;
    bool RecordingEnabled = false;

    static JsonMembers<CohortData> JsonTable();
    bool operator==(const CohortData&) const = default;
};

/// This device's membership of a cohort.
struct CohortDeviceData {
    std::string Id;
    std::string Status;
    std::string StreamKitSessionId;
    std::optional<CohortData> Cohort;

    static JsonMembers<CohortDeviceData> JsonTable();
    bool operator==(const CohortDeviceData&) const = default;
};

/// This device as the platform knows it.
struct DeviceData {
    std::string Id;
    std::string Name;
    std::string ClientName;
    DeviceRegistration Registration = DeviceRegistration::RegisteredTrainee;
    std::optional<bool> DisableDeleteDownload;
    /// In group mode, the user is signed out when the application resumes.
    std::optional<bool> SignOutAfterSleep;
    std::vector<GroupData> Groups;
    std::optional<CohortDeviceData> ActiveCohortDevice;

    static JsonMembers<DeviceData> JsonTable();
    bool operator==(const DeviceData&) const = default;
};

} // namespace ViviruZI::inline Data
