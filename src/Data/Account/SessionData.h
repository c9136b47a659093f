#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Core/Json/EnumTable.h"
#include "Core/Json/JsonFwd.h"
#include "Core/Time/DateTime.h"

namespace ViviruZI::inline Data {

enum class SessionType { Login, Lms, DeviceRegistration, Anonymous };
EnumTable DescribeEnum(SessionType);

/// What the application reports about a launched scenario or course.
enum class SessionEvent { Start, Close };
EnumTable DescribeEnum(SessionEvent);

/// A scenario or a course.
struct SessionResourceRef {
    std::string Id;

    static JsonMembers<SessionResourceRef> JsonTable();
    bool operator==(const SessionResourceRef&) const = default;
};

/// A session on the platform.
struct SessionData {
    std::string Id;
    Data::SessionType SessionType = Data::SessionType::Login;
    std::string State;
    /// Of a session that registers a device.
    std::string VerificationCode;
    std::optional<DateTime> ExpiresAt;
    /// Opens this session on a device.
    std::string LaunchCode;
    std::string LmsName;
    std::string LmsType;
    /// Shown to anonymous users on the home screen.
    std::string GroupName;
    std::vector<SessionResourceRef> Scenarios;
    std::vector<SessionResourceRef> Courses;

    static JsonMembers<SessionData> JsonTable();
    bool operator==(const SessionData&) const = default;
};

} // namespace ViviruZI::inline Data
