/*
 * Answers questions about the scenarios stored on the device by asking the storage service anew on
 * each call. The catalogue is joined with two sources, the manifest on disk and the live queue
 * item, and where both speak of progress the queue item wins. Catalogue keys pass a file name
 * check before they reach the storage. Loading and deleting turn standard exceptions into failed
 * results and log them, so callers look at the result.
 */
#include "Platform/Downloads/LocalScenarios.h"

#include "Core/Files/SafeName.h"
#include "Core/Json/Json.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Data/Lookup/ScenarioExtensions.h"
#include "Platform/Downloads/DownloadQueue.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

// The storage is read from the member `_context`, since the parameter has been moved from by then.
// This works because the class declares `_context` before `_storage`.
LocalScenarios::LocalScenarios(std::shared_ptr<const DownloadContext> context,
                               std::shared_ptr<const DownloadQueue> queue)
    : _context(std::move(context)), _queue(std::move(queue)), _storage(_context->Storage)
{
}

bool LocalScenarios::Exists(const ScenarioKey& key) const
{
    // One catalogue entry with a key that can have no folder must not take the whole catalogue down.
    return IsSafeFileName(key.Value) && _storage->ScenarioExists(key);
}

// A missing scenario, a missing manifest and a manifest with another status all give nullopt, so
// callers cannot tell these cases apart.
std::optional<ScenarioManifest> LocalScenarios::ManifestWith(DownloadStatus status, const ScenarioKey& key) const
{
    const auto manifest = Exists(key) ? _storage->LoadManifestSync(key) : std::nullopt;
    return manifest && manifest->Status == status ? manifest : std::nullopt;
}

Task<Result<ScenarioData>> LocalScenarios::LoadAsync(ScenarioKey key, CancellationToken token)
{
    try {
        const auto json = co_await _storage->LoadScenarioJsonAsync(key, token);
        // Only after this check may `json` be dereferenced. Absent or empty text is an ordinary
        // miss with a warning, while text that cannot be parsed ends in the handler below.
        if (IsNullOrEmpty(json)) {
            Log::Warning(Logs::Plain, "Scenario not found locally: {}", key.Value);
            co_return Result<ScenarioData>::Failure("Scenario not found: " + key.Value);
        }

        auto scenario = Json::Read<ScenarioData>(*json);
        Log::Info(Logs::Plain, "Loaded local scenario: {}", scenario.Name);
        co_return Result<ScenarioData>::Success(std::move(scenario));
    } catch (const std::exception& error) {
        Log::Error(Logs::Plain, "Failed to load local scenario: {}", key.Value);
        Log::Exception(Logs::Plain, error);
        co_return Result<ScenarioData>::Failure(fmt::format("Failed to load scenario: {}", error.what()));
    }
}

Task<std::vector<ScenarioWithStatus>> LocalScenarios::JoinAsync(std::vector<ScenarioSummary> scenarios)
{
    Log::Debug(Logs::GetScenariosWithStatusAsync, "reading manifests for {} scenarios", scenarios.size());

    std::vector<ScenarioWithStatus> joined;
    for (auto& scenario : scenarios) {
        // The key has to be taken before the next line moves the scenario away.
        const auto key = GetKey(scenario);
        ScenarioWithStatus entry{std::move(scenario)};

        std::optional<ScenarioManifest> manifest;
        // The check comes first so that a key with no valid folder name never reaches the storage.
        if (Exists(key))
            manifest = co_await _storage->LoadManifestAsync(key);
        if (manifest) {
            entry.IsDownloaded = manifest->Status == DownloadStatus::Completed;
            // Only a completed scenario can have an update: a Completed manifest with another id
            // than the catalogue's sets the flag, a Failed one with the same difference does not.
            entry.HasUpdate = entry.IsDownloaded && manifest->ScenarioId != entry.Scenario.Id;
            entry.LocalScenarioId = manifest->ScenarioId;
            entry.DownloadedMediaSize = manifest->MediaSize;
            if (manifest->Status == DownloadStatus::Downloading)
                entry.DownloadProgress = 0;
        }
        // Runs after the manifest part on purpose: a manifest that says Downloading gives progress
        // 0, and a queue item then replaces that with the live value.
        if (const auto queued = _queue->Find(key)) {
            entry.DownloadProgress = queued->Progress;
            entry.QueueStatus = queued->Status;
        }
        joined.push_back(std::move(entry));
    }
    co_return joined;
}

std::vector<ScenarioKey> LocalScenarios::DetectSideloaded() const
{
    auto keys = _storage->GetDownloadedScenarioKeys();
    Log::Info(Logs::Plain, "Detected {} sideloaded scenarios", keys.size());
    return keys;
}

Task<Result<>> LocalScenarios::DeleteAsync(ScenarioKey key, CancellationToken token)
{
    try {
        co_await _storage->DeleteScenarioAsync(key, token);
    } catch (const std::exception& error) {
        Log::Error(Logs::Plain, "Failed to delete scenario: {}", key.Value);
        Log::Exception(Logs::Plain, error);
        co_return Result<>::Failure(fmt::format("Failed to delete scenario: {}", error.what()));
    }

    Log::Info(Logs::Plain, "Deleted scenario: {}", key.Value);
    // Listeners hear of the removal only once the storage has deleted the scenario; a failed
    // deletion has returned above without an event.
    _context->FireEvent({key, DownloadStatus::Cancelled});
    co_return Result<>::Success();
}

} // namespace ViviruZI::Platform
