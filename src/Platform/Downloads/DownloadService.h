/*
 * Declares a front whose collaborators share one DownloadContext. Enqueuing returns without
 * waiting for the transfer and reports through events, whereas DownloadScenarioAsync waits until
 * those events settle its key. The snapshot describes the queue in memory, while questions about
 * downloaded scenarios go to manifests and storage. Admission rests on the private storage and
 * connection checks, whose refusals become Failed events.
 */
#pragma once

#include "Data/Services/IDownloader.h"
#include "Data/Services/IFileSystem.h"
#include "Data/Services/IHttpClient.h"
#include "Data/Services/INetworkChecker.h"
#include "Data/Services/IVoiceModelStore.h"
#include "Platform/Services/IDownloadService.h"

#include <memory>

namespace ViviruZI::Platform {

// Forward declarations suffice here, because the members are shared pointers and a shared pointer
// can be declared for an incomplete type. The source file includes the definitions it needs.
class CatalogueImageCache;
struct DownloadContext;
class DownloadQueue;
class LocalScenarios;
class ScenarioRepair;
class StorageService;

/// The device's scenario download manager. It decides what may enter the queue, and is otherwise a front over the
/// queue, the scenarios on the device, their repair at start-up and the picture cache. Main thread only.
class DownloadService : public IDownloadService, public std::enable_shared_from_this<DownloadService> {
public:
    /// Only the voice-model store may be null.
    DownloadService(std::shared_ptr<IDownloader> downloader, std::shared_ptr<IHttpClient> httpClient,
                    std::shared_ptr<IFileSystem> fileSystem, std::shared_ptr<StorageService> storageService,
                    std::shared_ptr<INetworkChecker> networkChecker, std::string apiUrl,
                    bool preferDirectUrlForSubtitles, std::shared_ptr<IVoiceModelStore> voiceModelStore);

    Task<Result<>> DownloadScenarioAsync(ScenarioData scenario, MediaSize mediaSize,
                                         ScenarioProgressHandler progress = {}, CancellationToken ct = {}) override;
    // Returns nothing, so a refusal is visible only as a Failed event; subscribe before calling. A
    // scenario already in the queue is left as it is, without a new event.
    void EnqueueDownload(ScenarioData scenario, MediaSize mediaSize) override;
    // Follows the same rules as EnqueueDownload, except that free space is not checked.
    void EnqueueUpdate(ScenarioData scenario, MediaSize mediaSize) override;
    void CancelDownload(const ScenarioKey& key) override;
    std::vector<DownloadQueueSnapshot> GetQueueSnapshot() const override;
    bool HasFailedDownload(const ScenarioKey& key) const override;
    // Takes the plain size of the scenario; the safety margins are added inside. Zero or less
    // counts as unknown and gives true.
    bool HasEnoughStorageForBytes(std::int64_t scenarioBytes) const override;

    Task<> ReconcileInterruptedDownloadsAsync(CancellationToken ct = {}) override;
    Task<> CleanupTempFilesAsync(CancellationToken ct = {}) override;
    Task<std::vector<ScenarioKey>> DetectSideloadedAsync(CancellationToken ct = {}) override;

    // True only for a completed download, so a queued or half-finished one does not count.
    bool IsDownloaded(const ScenarioKey& key) const override;
    std::optional<MediaSize> GetDownloadedMediaSize(const ScenarioKey& key) const override;
    std::string GetDownloadedScenarioId(const ScenarioKey& key) const override;
    std::filesystem::path GetScenarioPath(const ScenarioKey& key) const override;
    std::filesystem::path GetScenarioMediaPath(const ScenarioKey& key) const override;
    std::int64_t GetScenarioDiskSize(const ScenarioKey& key) const override;
    std::vector<ScenarioKey> GetDownloadedScenarioKeys() const override;
    std::vector<ScenarioKey> GetDownloadedScenarioKeysFast() const override;
    Task<Result<ScenarioData>> LoadLocalScenarioAsync(ScenarioKey key, CancellationToken ct = {}) override;
    Task<Result<>> DeleteScenarioAsync(ScenarioKey key, CancellationToken ct = {}) override;
    Task<std::vector<ScenarioWithStatus>> GetScenariosWithStatusAsync(std::vector<ScenarioSummary> scenarios) override;

    Task<Result<std::filesystem::path>> DownloadCachedImageAsync(std::string url, std::string hash,
                                                                 CancellationToken ct = {}) override;
    bool IsImageCached(const std::string& hash) const override;
    std::filesystem::path GetImagePath(const std::string& hash) const override;

private:
    // Keeps both figures together, so that a refusal can log them and not just the verdict.
    struct StorageCheck {
        std::int64_t Required = 0;
        /// Negative when it is not known, which refuses nothing.
        std::int64_t Free = -1;

        // Exactly the required amount is enough. The defaults, with free space at -1, pass as
        // well.
        bool IsEnough() const { return Free < 0 || Free >= Required; }
    };

    // Adds the margins to the scenario's size and reads the free space where the persistent data
    // lies.
    StorageCheck CheckStorageForBytes(std::int64_t scenarioBytes) const;
    // Returns true when the request was refused, in which case the event has been raised.
    bool RefuseWhenOffline(const ScenarioData& scenario, const char* error) const;
    void Refuse(const ScenarioData& scenario, const char* error) const;

    // Shared with the queue, the local scenarios and the repair, so an event that one of them
    // raises through it reaches this service.
    std::shared_ptr<DownloadContext> _context;
    std::shared_ptr<DownloadQueue> _queue;
    std::shared_ptr<LocalScenarios> _local;
    std::shared_ptr<ScenarioRepair> _repair;
    std::shared_ptr<CatalogueImageCache> _images;
    // Carries the context's events to OnDownloadStateChanged. Being declared last, it is destroyed
    // first, before the collaborators above.
    Subscription _relay;
};

} // namespace ViviruZI::Platform
