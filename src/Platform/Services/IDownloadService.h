#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Data/Content/ScenarioData.h"
#include "Data/Result.h"
#include "Platform/Records/DownloadRecords.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::Platform {

using ScenarioProgressHandler = std::function<void(const ScenarioDownloadProgress&)>;

/// The download queue, the scenarios on this device and the picture cache.
class IDownloadService {
public:
    virtual ~IDownloadService() = default;

    Event<const DownloadQueueEvent&> OnDownloadStateChanged;

    /// The service's own way to download and wait for the outcome; the screens enqueue and follow the queue's events.
    virtual Task<Result<>> DownloadScenarioAsync(ScenarioData scenario, MediaSize mediaSize,
                                                 ScenarioProgressHandler progress = {}, CancellationToken ct = {}) = 0;
    virtual void EnqueueDownload(ScenarioData scenario, MediaSize mediaSize) = 0;
    virtual void EnqueueUpdate(ScenarioData scenario, MediaSize mediaSize) = 0;
    virtual void CancelDownload(const ScenarioKey& key) = 0;
    virtual std::vector<DownloadQueueSnapshot> GetQueueSnapshot() const = 0;
    virtual bool HasFailedDownload(const ScenarioKey& key) const = 0;
    virtual bool HasEnoughStorageForBytes(std::int64_t scenarioBytes) const = 0;

    virtual Task<void> ReconcileInterruptedDownloadsAsync(CancellationToken ct = {}) = 0;
    virtual Task<void> CleanupTempFilesAsync(CancellationToken ct = {}) = 0;
    /// Part of the service's interface; the home screen's scan asks `IsDownloaded` of each key instead.
    virtual Task<std::vector<ScenarioKey>> DetectSideloadedAsync(CancellationToken ct = {}) = 0;

    virtual bool IsDownloaded(const ScenarioKey& key) const = 0;
    virtual std::optional<MediaSize> GetDownloadedMediaSize(const ScenarioKey& key) const = 0;
    /// The id of the version on this device; empty when there is none.
    virtual std::string GetDownloadedScenarioId(const ScenarioKey& key) const = 0;
    virtual std::filesystem::path GetScenarioPath(const ScenarioKey& key) const = 0;
    virtual std::filesystem::path GetScenarioMediaPath(const ScenarioKey& key) const = 0;
    virtual std::int64_t GetScenarioDiskSize(const ScenarioKey& key) const = 0;
    virtual std::vector<ScenarioKey> GetDownloadedScenarioKeys() const = 0;
    virtual std::vector<ScenarioKey> GetDownloadedScenarioKeysFast() const = 0;
    virtual Task<Result<ScenarioData>> LoadLocalScenarioAsync(ScenarioKey key, CancellationToken ct = {}) = 0;
    virtual Task<Result<>> DeleteScenarioAsync(ScenarioKey key, CancellationToken ct = {}) = 0;
    virtual Task<std::vector<ScenarioWithStatus>>
    GetScenariosWithStatusAsync(std::vector<ScenarioSummary> scenarios) = 0;

    /// Gives the path of the cached picture.
    virtual Task<Result<std::filesystem::path>> DownloadCachedImageAsync(std::string url, std::string hash,
                                                                         CancellationToken ct = {}) = 0;
    virtual bool IsImageCached(const std::string& hash) const = 0;
    virtual std::filesystem::path GetImagePath(const std::string& hash) const = 0;
};

} // namespace ViviruZI::Platform
