#pragma once

#include "Platform/Records/DeviceInfo.h"

#include <optional>
#include <string>

namespace ViviruZI::Platform {

/// What the platform client is built with, from the runtime settings and the device.
struct PlatformConfig {
    std::string ApiUrl = "https://platform.nuvaro.example/api/player/graphql";
    /// Required.
    std::optional<DeviceInfo> Device;
    /// The application credential of builds that sign in anonymously; empty in others.
    std::string AppId;
    std::string AppSecret;
    /// Below 1, the catalogue is not polled.
    int ContentPollingIntervalMs = 10'000;
    bool PreferDirectUrlForSubtitles = false;
    bool RoleplayEnabled = false;
    bool AnonymousGroupNameEnabled = false;
    bool RedactSecretsInLog = true;

    bool operator==(const PlatformConfig&) const = default;
};

} // namespace ViviruZI::Platform
