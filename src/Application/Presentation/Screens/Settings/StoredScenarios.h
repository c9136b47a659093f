#pragma once

#include "Core/Async/Task.h"
#include "Data/Content/ScenarioKey.h"

#include <vector>

namespace ViviruZI::Platform {
class PlatformClient;
}

namespace ViviruZI::Application {

/// Scenarios that take up room on the device. Those in the download queue are left out.
struct StoredScenarios {
    std::vector<ScenarioKey> Downloads;
    /// Still in the store of an older version.
    std::vector<std::string> LegacyKeys;

    static StoredScenarios All(const Platform::PlatformClient& platform);
    /// Those that the catalogue no longer lists; none while the catalogue is unknown.
    static StoredScenarios Unavailable(const Platform::PlatformClient& platform);

    size_t Count() const { return Downloads.size() + LegacyKeys.size(); }
    double Bytes(const Platform::PlatformClient& platform) const;
};

/// One after the other, until the token fires. One that cannot be deleted does not stop the rest.
Task<> DeleteStoredScenariosAsync(std::shared_ptr<Platform::PlatformClient> platform, StoredScenarios scenarios,
                                  CancellationToken token);

} // namespace ViviruZI::Application
