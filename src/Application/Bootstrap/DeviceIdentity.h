#pragma once

#include "Platform/Records/DeviceInfo.h"

#include <filesystem>

namespace ViviruZI::Engine {
struct SystemInfo;
}

namespace ViviruZI::Application {

/// Describes this device to the platform. The first id that it had is pinned in a file under the data root, so it
/// outlasts updates and changes of the system's own identifier, until the platform assigns another.
Platform::DeviceInfo BuildDeviceInfo(const std::filesystem::path& dataRoot, const Engine::SystemInfo& system,
                                     const std::string& appVersion);

} // namespace ViviruZI::Application
