#pragma once

#include "Data/Content/ScenarioData.h"
#include "Data/Result.h"
#include "Platform/Downloads/DownloadContext.h"

namespace ViviruZI::Platform {

class DownloadQueue;

/// Answers what is on the device. Nothing is cached: a scenario is there when its description is, and its manifest
/// says in which state.
class LocalScenarios : public std::enable_shared_from_this<LocalScenarios> {
public:
    LocalScenarios(std::shared_ptr<const DownloadContext> context, std::shared_ptr<const DownloadQueue> queue);

    /// The scenario's manifest, when the scenario is there and has that status.
    std::optional<ScenarioManifest> ManifestWith(DownloadStatus status, const ScenarioKey& key) const;

    Task<Result<ScenarioData>> LoadAsync(ScenarioKey key, CancellationToken token);
    Task<std::vector<ScenarioWithStatus>> JoinAsync(std::vector<ScenarioSummary> scenarios);
    std::vector<ScenarioKey> DetectSideloaded() const;
    /// A running download of the same scenario is not stopped.
    Task<Result<>> DeleteAsync(ScenarioKey key, CancellationToken token);

private:
    bool Exists(const ScenarioKey& key) const;

    std::shared_ptr<const DownloadContext> _context;
    std::shared_ptr<const DownloadQueue> _queue;
    const std::shared_ptr<StorageService> _storage;
};

} // namespace ViviruZI::Platform
