#pragma once

#include "Platform/Downloads/DownloadContext.h"

namespace ViviruZI::Platform {

class DownloadQueue;

/// Deletes the partial files of one scenario.
void CleanupScenarioTempFiles(const DownloadContext& context, const ScenarioKey& key,
                              const CancellationToken& token = {});

/// Clears away what an earlier run of the application left unfinished, and leaves alone what is in the queue now.
/// It never fails a start: only a cancellation is passed on.
class ScenarioRepair : public std::enable_shared_from_this<ScenarioRepair> {
public:
    ScenarioRepair(std::shared_ptr<const DownloadContext> context, std::shared_ptr<const DownloadQueue> queue);

    Task<> ReconcileInterruptedDownloadsAsync(CancellationToken token);
    Task<> CleanupTempFilesAsync(CancellationToken token);

private:
    Task<> ReconcileAsync(ScenarioKey key, CancellationToken token);
    Task<> ValidateCompletedAsync(ScenarioKey key, MediaSize mediaSize, CancellationToken token);

    std::shared_ptr<const DownloadContext> _context;
    std::shared_ptr<const DownloadQueue> _queue;
    const std::shared_ptr<StorageService> _storage;
};

} // namespace ViviruZI::Platform
