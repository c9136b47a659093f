#pragma once

#include "Core/Json/JsonFwd.h"

#include <string>

namespace ViviruZI::Platform {

/// This device, as every token grant describes it.
struct DeviceInfo {
    std::string Id;
    std::string Os;
    std::string Model;
    /// "Phone", "Desktop" or "Unknown".
    std::string Type;
    std::string AppVersion;
    /// The lasting credential of a shared device; empty on any other.
    std::string VerificationCode;

    bool operator==(const DeviceInfo&) const = default;
    static JsonMembers<DeviceInfo> JsonTable();
};

} // namespace ViviruZI::Platform
