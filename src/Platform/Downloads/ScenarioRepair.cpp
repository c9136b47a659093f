/*
 * Goes through the scenarios on disk and removes what interrupted downloads have left behind. One
 * pass decides by manifest status whether a scenario is deleted, checked file by file or left
 * alone; the other deletes partial files and keeps the scenarios. Both skip scenarios that the
 * queue knows, as their unfinished state may belong to a running download. Cancellation between
 * scenarios is passed on to the caller, while other standard exceptions are logged and end the
 * pass.
 */
#include "Platform/Downloads/ScenarioRepair.h"

#include "Core/Json/Json.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Platform/Downloads/DownloadFileList.h"
#include "Platform/Downloads/DownloadQueue.h"
#include "Platform/Internal/Guarded.h"
#include "Platform/LogCategories.h"

#include <algorithm>

namespace ViviruZI::Platform {
namespace {

// Keeps a log line short: 12 names become the first 10 and "(+2 more)", while exactly 10 are shown
// in full.
std::string Abridged(std::vector<std::string> names)
{
    constexpr size_t MostNames = 10;
    if (const auto count = names.size(); count > MostNames) {
        names.resize(MostNames);
        names.push_back(fmt::format("(+{} more)", count - MostNames));
    }
    return Join(names, ", ");
}

} // namespace

// Does not look at the queue, so the caller has to make sure that no running download is still
// writing these files.
void CleanupScenarioTempFiles(const DownloadContext& context, const ScenarioKey& key, const CancellationToken& token)
{
    const auto mediaFolder = context.Storage->GetScenarioMediaPath(key);
    if (!context.FileSystem->DirectoryExists(mediaFolder))
        return;

    for (const auto& file : context.FileSystem->GetFiles(mediaFolder, std::string("*") + PartialFileEnding)) {
        // Checked before each deletion, so a cancelled cleanup leaves the remaining files for a
        // later run.
        token.ThrowIfCancellationRequested();
        context.FileSystem->DeleteFile(file);
        Log::Info(Logs::Plain, "Cleaned up temp file: {}", file.string());
    }
}

ScenarioRepair::ScenarioRepair(std::shared_ptr<const DownloadContext> context,
                               std::shared_ptr<const DownloadQueue> queue)
    : _context(std::move(context)), _queue(std::move(queue)), _storage(_context->Storage)
{
}

Task<> ScenarioRepair::ReconcileInterruptedDownloadsAsync(CancellationToken token)
{
    try {
        const auto keys = _storage->GetDownloadedScenarioKeys();
        Log::Info(Logs::Reconciliation, "checking {} scenarios on disk", keys.size());
        for (const auto& key : keys) {
            token.ThrowIfCancellationRequested();
            // A queued scenario may rightly have a manifest that says Downloading, and
            // `ReconcileAsync` would delete it for that.
            if (!_queue->Find(key))
                co_await ReconcileAsync(key, token);
        }
        Log::Info(Logs::Plain, "Interrupted download reconciliation completed");
    } catch (const OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        LogFailure(Logs::Plain, "Exception during interrupted download reconciliation", error);
    }
}

Task<> ScenarioRepair::ReconcileAsync(ScenarioKey key, CancellationToken token)
{
    const auto manifest = co_await _storage->LoadManifestAsync(key, token);
    // A scenario without a manifest is treated as Pending, which leads to the default case.
    switch (const auto status = manifest ? manifest->Status : DownloadStatus::Pending) {
    // Returns from the function, so that only the cases that break reach the deletion at the end.
    case DownloadStatus::Completed: co_return co_await ValidateCompletedAsync(key, manifest->MediaSize, token);
    case DownloadStatus::Queued:
    case DownloadStatus::Downloading:
        Log::Warning(Logs::Plain, "Found interrupted download: {} (status={}). Deleting corrupted scenario.", key.Value,
                     status);
        break;
    case DownloadStatus::Failed:
        Log::Warning(Logs::Plain, "Found failed download: {}. Deleting scenario.", key.Value);
        break;
    default:
        const auto media = _storage->GetMediaFiles(key);
        // `all_of` is also true for an empty list, so a scenario with no media at all is deleted
        // as well. Two partial files lead to deletion, but one partial and one finished file keep
        // the scenario.
        if (!std::ranges::all_of(media, [](const std::string& name) { return name.ends_with(PartialFileEnding); }))
            co_return;
        Log::Warning(Logs::Plain, "Scenario {} has no usable media files ({} temp). Deleting orphaned scenario.",
                     key.Value, media.size());
    }
    co_await _storage->DeleteScenarioAsync(key, token);
}

Task<> ScenarioRepair::ValidateCompletedAsync(ScenarioKey key, MediaSize mediaSize, CancellationToken token)
{
    try {
        const auto json = co_await _storage->LoadScenarioJsonAsync(key, token);
        const auto scenario = IsNullOrEmpty(json) ? std::nullopt : Json::Read<std::optional<ScenarioData>>(*json);
        // Without a description there is no list to check against, so the scenario is left as it
        // is.
        if (!scenario)
            co_return;

        // Uses the media size from the manifest, so that the list matches what was downloaded.
        const auto files = BuildDownloadFileList(*scenario, mediaSize, _context->PreferDirectUrlForSubtitles);
        const auto mediaFolder = _storage->GetScenarioMediaPath(key);
        std::vector<std::string> missing;
        for (const auto& file : files) {
            if (!IsStored(*_context->FileSystem, mediaFolder, file))
                missing.push_back(file.FileName);
        }
        if (missing.empty())
            co_return;

        Log::Error(Logs::Reconcile, "deleting COMPLETED scenario {} — missing {}/{} expected files (mediaSize={}): {}",
                   key.Value, missing.size(), files.size(), mediaSize, Abridged(missing));
        // One missing file is enough: the whole scenario is deleted, not repaired file by file.
        co_await _storage->DeleteScenarioAsync(key, token);
    } catch (const std::exception& error) {
        // A scenario whose check fails with an exception, for example on unreadable JSON, is not
        // deleted by this check, and the pass goes on with the next one.
        Log::Warning(Logs::Plain, "Failed to validate scenario {}: {}", key.Value, error.what());
    }
}

Task<> ScenarioRepair::CleanupTempFilesAsync(CancellationToken token)
{
    try {
        for (const auto& key : _storage->GetDownloadedScenarioKeys()) {
            token.ThrowIfCancellationRequested();
            // The partial files of a queued scenario may still be needed to finish its transfer.
            if (!_queue->Find(key))
                CleanupScenarioTempFiles(*_context, key, token);
        }
        Log::Info(Logs::Plain, "Temp file cleanup completed");
    } catch (const OperationCanceled&) {
        Log::Warning(Logs::Plain, "Temp file cleanup cancelled");
        throw;
    } catch (const std::exception& error) {
        LogFailure(Logs::Plain, "Exception during temp file cleanup", error);
    }
    // Nothing above awaits, so this statement is what makes the function a coroutine and lets it
    // return a `Task`.
    co_return;
}

} // namespace ViviruZI::Platform
