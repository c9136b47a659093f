#pragma once

#include "Core/Json/EnumTable.h"
#include "Data/Account/DeviceData.h"
#include "Data/Account/SessionData.h"
#include "Data/Account/UserData.h"

#include <optional>

namespace ViviruZI::Platform {

/// A temporary sign-in belongs to one platform session: a launch from a learning-management system, or anonymous
/// access by code. Every other sign-in is permanent.
enum class AccessMode { Temporary, Permanent };
EnumTable DescribeEnum(AccessMode);

/// The outcome of a successful sign-in.
struct AuthInfo {
    std::optional<Data::SessionType> SessionType;
    Platform::AccessMode AccessMode = Platform::AccessMode::Temporary;
    bool RequiresTermsAcceptance = false;
    std::optional<UserData> User;
    std::optional<DeviceData> Device;
    std::optional<SessionData> Session;

    bool operator==(const AuthInfo&) const = default;
};

} // namespace ViviruZI::Platform
