/*
 * Admits scenarios to the download queue, turns queue events into awaitable results and passes
 * other calls on to its collaborators. A request is checked for a connection, and a full download
 * also for free space; a refusal is reported as a Failed event, just as a failed download is. An
 * accepted request is added to the queue and the processing loop is started, which returns at once
 * if it already runs. Events travel from the shared context through _relay to
 * OnDownloadStateChanged, where DownloadScenarioAsync listens for its own key.
 */
#include "Platform/Downloads/DownloadService.h"

#include "Core/Log.h"
#include "Core/Required.h"
#include "Data/Lookup/ScenarioExtensions.h"
#include "Data/Services/NullVoiceModelStore.h"
#include "Platform/Downloads/CatalogueImageCache.h"
#include "Platform/Downloads/DownloadFileList.h"
#include "Platform/Downloads/DownloadQueue.h"
#include "Platform/Downloads/LocalScenarios.h"
#include "Platform/Downloads/ScenarioRepair.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {
namespace {

constexpr std::int64_t Megabyte = 1024 * 1024;
// Both margins apply together: the listed size is multiplied by the factor, then the reserve is
// added on top.
constexpr double StorageSafetyFactor = 1.3;
constexpr std::int64_t StorageReserveBytes = 500 * Megabyte;
constexpr const char* InsufficientStorageError = "Not enough storage space";

} // namespace

// The context is filled before the collaborators are built, because they share it. The queue comes
// first among them, since the local scenarios and the repair are given it too.
DownloadService::DownloadService(std::shared_ptr<IDownloader> downloader, std::shared_ptr<IHttpClient> httpClient,
                                 std::shared_ptr<IFileSystem> fileSystem,
                                 std::shared_ptr<StorageService> storageService,
                                 std::shared_ptr<INetworkChecker> networkChecker, std::string apiUrl,
                                 bool preferDirectUrlForSubtitles, std::shared_ptr<IVoiceModelStore> voiceModelStore)
    : _context(std::make_shared<DownloadContext>())
{
    _context->Downloader = Required(std::move(downloader), "downloader");
    // Stays in the parameter and not in the context, because the picture cache is its sole user
    // here.
    httpClient = Required(std::move(httpClient), "httpClient");
    _context->FileSystem = Required(std::move(fileSystem), "fileSystem");
    _context->Storage = Required(std::move(storageService), "storageService");
    _context->Network = Required(std::move(networkChecker), "networkChecker");
    _context->PreferDirectUrlForSubtitles = preferDirectUrlForSubtitles;
    if (!voiceModelStore)
        voiceModelStore = std::make_shared<NullVoiceModelStore>();

    _queue = std::make_shared<DownloadQueue>(_context, std::move(voiceModelStore));
    _local = std::make_shared<LocalScenarios>(_context, _queue);
    _repair = std::make_shared<ScenarioRepair>(_context, _queue);
    _images = std::make_shared<CatalogueImageCache>(std::move(httpClient), _context->Storage, std::move(apiUrl));
    // The handler captures this, so the subscription is kept in a member and not dropped at the
    // end of the constructor.
    _relay = _context->StateChanged.Subscribe([this](const auto& change) { OnDownloadStateChanged.Raise(change); });
}

// The task settles on Completed, Failed or Cancelled for the key. A Queued event from a retry is
// passed to the progress handler but leaves the task waiting. If the scenario is in the queue
// already, no second entry is made and the caller receives the outcome of the existing one.
Task<Result<>> DownloadService::DownloadScenarioAsync(ScenarioData scenario, MediaSize mediaSize,
                                                      ScenarioProgressHandler progress, CancellationToken ct)
{
    // Taken before the scenario is moved away; the handlers below refer to it for as long as the
    // coroutine runs.
    const auto key = GetKey(scenario);
    const TaskCompletionSource<Result<>> outcome;
    // The subscription must precede the enqueuing: a refusal raises its Failed event inside
    // EnqueueDownload, and a listener added afterwards would miss it and wait forever.
    const auto listening = OnDownloadStateChanged.Subscribe([&](const DownloadQueueEvent& change) {
        // While the key is queued, Cancelled is about an earlier download whose folder has just been cleared away.
        if (change.Key.Value != key.Value || (change.Status == DownloadStatus::Cancelled && _queue->Find(key)))
            return;

        // The final event reaches the progress handler too, before the outcome is set.
        if (progress)
            progress({change.Progress, change.Status, change.FilesCompleted, change.TotalFiles, change.CurrentFile});
        if (change.Status == DownloadStatus::Completed)
            outcome.TrySetResult(Result<>::Success());
        else if (change.Status == DownloadStatus::Failed)
            outcome.TrySetResult(Result<>::Failure(change.Error.empty() ? "Download failed" : change.Error));
        else if (change.Status == DownloadStatus::Cancelled)
            outcome.TrySetResult(Result<>::Failure("Download cancelled"));
    });

    EnqueueDownload(std::move(scenario), mediaSize);
    // Registered after the enqueuing, so that a cancellation finds the entry in the queue. The
    // result then arrives through the Cancelled event like any other outcome.
    const auto cancellation = ct.Register([&] { CancelDownload(key); });
    co_return co_await outcome.GetTask();
}

void DownloadService::EnqueueDownload(ScenarioData scenario, MediaSize mediaSize)
{
    if (RefuseWhenOffline(scenario, "Cannot download while offline"))
        return;

    // The size is that of the chosen media size. If it is not known, it counts as 0 and the check
    // refuses nothing.
    if (const auto storage = CheckStorageForBytes(WholeBytes(GetSizeForMediaSize(scenario, mediaSize)));
        !storage.IsEnough()) {
        Log::Warning(Logs::Plain, "Insufficient storage for {}: need ~{} MB, free {} MB — not enqueuing",
                     GetKey(scenario).Value, storage.Required / Megabyte, storage.Free / Megabyte);
        Refuse(scenario, InsufficientStorageError);
        return;
    }
    // The loop is started without being awaited, so the call returns while the download goes on.
    if (_queue->Add(std::move(scenario), mediaSize, false))
        _queue->ProcessQueueAsync().Forget();
}

// An update needs a connection as well, but its size is not held against the free space.
void DownloadService::EnqueueUpdate(ScenarioData scenario, MediaSize mediaSize)
{
    if (!RefuseWhenOffline(scenario, "Cannot update while offline") &&
        _queue->Add(std::move(scenario), mediaSize, true))
        _queue->ProcessQueueAsync().Forget();
}

// True means refused, with the Failed event already raised, so the caller has nothing left to
// report.
bool DownloadService::RefuseWhenOffline(const ScenarioData& scenario, const char* error) const
{
    if (_context->Network->IsConnected())
        return false;

    Log::Warning(Logs::Plain, "{}", error);
    Refuse(scenario, error);
    return true;
}

// The scenario never enters the queue on this path, so the event is the whole answer to the
// caller.
void DownloadService::Refuse(const ScenarioData& scenario, const char* error) const
{
    _context->FireEvent({.Key = GetKey(scenario), .Status = DownloadStatus::Failed, .Error = error});
}

// Also meant for a key that is not in the queue; DownloadQueue::Cancel then addresses the
// downloader directly.
void DownloadService::CancelDownload(const ScenarioKey& key)
{
    _queue->Cancel(key);
}

std::vector<DownloadQueueSnapshot> DownloadService::GetQueueSnapshot() const
{
    return _queue->Snapshot();
}

bool DownloadService::HasFailedDownload(const ScenarioKey& key) const
{
    return _local->ManifestWith(DownloadStatus::Failed, key).has_value();
}

bool DownloadService::HasEnoughStorageForBytes(std::int64_t scenarioBytes) const
{
    return CheckStorageForBytes(scenarioBytes).IsEnough();
}

DownloadService::StorageCheck DownloadService::CheckStorageForBytes(std::int64_t scenarioBytes) const
{
    // The default check has unknown free space and therefore passes, so a scenario without a
    // listed size can still be downloaded.
    if (scenarioBytes <= 0)
        return {};

    const auto& fileSystem = *_context->FileSystem;
    // A scenario of 1000 MB needs about 1300 + 500 = 1800 MB. The product is computed as a double
    // and capped by WholeBytes, so adding the reserve cannot overflow.
    return {WholeBytes(static_cast<double>(scenarioBytes) * StorageSafetyFactor) + StorageReserveBytes,
            fileSystem.GetAvailableFreeSpace(fileSystem.GetPersistentDataPath())};
}

Task<> DownloadService::ReconcileInterruptedDownloadsAsync(CancellationToken ct)
{
    return _repair->ReconcileInterruptedDownloadsAsync(ct);
}

Task<> DownloadService::CleanupTempFilesAsync(CancellationToken ct)
{
    return _repair->CleanupTempFilesAsync(ct);
}

// The scan runs in one go, without a point at which it waits.
Task<std::vector<ScenarioKey>> DownloadService::DetectSideloadedAsync(CancellationToken)
{
    co_return _local->DetectSideloaded();
}

// A scenario counts as downloaded when there is a manifest for its key with the status Completed;
// the two queries below go by the same test.
bool DownloadService::IsDownloaded(const ScenarioKey& key) const
{
    return _local->ManifestWith(DownloadStatus::Completed, key).has_value();
}

std::optional<MediaSize> DownloadService::GetDownloadedMediaSize(const ScenarioKey& key) const
{
    const auto manifest = _local->ManifestWith(DownloadStatus::Completed, key);
    // No value means that there is no completed download, which callers must tell apart from a
    // real media size.
    return manifest ? std::optional(manifest->MediaSize) : std::nullopt;
}

// An empty string stands for no completed download.
std::string DownloadService::GetDownloadedScenarioId(const ScenarioKey& key) const
{
    const auto manifest = _local->ManifestWith(DownloadStatus::Completed, key);
    return manifest ? manifest->ScenarioId : "";
}

std::filesystem::path DownloadService::GetScenarioPath(const ScenarioKey& key) const
{
    return _context->Storage->GetScenarioPath(key);
}

std::filesystem::path DownloadService::GetScenarioMediaPath(const ScenarioKey& key) const
{
    return _context->Storage->GetScenarioMediaPath(key);
}

std::int64_t DownloadService::GetScenarioDiskSize(const ScenarioKey& key) const
{
    return _context->Storage->GetScenarioDiskSize(key);
}

std::vector<ScenarioKey> DownloadService::GetDownloadedScenarioKeys() const
{
    return _context->Storage->GetDownloadedScenarioKeys();
}

std::vector<ScenarioKey> DownloadService::GetDownloadedScenarioKeysFast() const
{
    return _context->Storage->GetDownloadedScenarioKeysFast();
}

Task<Result<ScenarioData>> DownloadService::LoadLocalScenarioAsync(ScenarioKey key, CancellationToken ct)
{
    return _local->LoadAsync(std::move(key), ct);
}

Task<Result<>> DownloadService::DeleteScenarioAsync(ScenarioKey key, CancellationToken ct)
{
    return _local->DeleteAsync(std::move(key), ct);
}

Task<std::vector<ScenarioWithStatus>>
DownloadService::GetScenariosWithStatusAsync(std::vector<ScenarioSummary> scenarios)
{
    return _local->JoinAsync(std::move(scenarios));
}

// The hash identifies the picture in the cache, so IsImageCached and GetImagePath must be asked
// with the same one.
Task<Result<std::filesystem::path>> DownloadService::DownloadCachedImageAsync(std::string url, std::string hash,
                                                                              CancellationToken ct)
{
    return _images->GetAsync(std::move(url), std::move(hash), ct);
}

bool DownloadService::IsImageCached(const std::string& hash) const
{
    return _context->Storage->CachedImageExists(hash);
}

// Gives the path without checking here that a picture lies there; IsImageCached answers that.
std::filesystem::path DownloadService::GetImagePath(const std::string& hash) const
{
    return _context->Storage->GetImagePath(hash);
}

} // namespace ViviruZI::Platform
