/*
 * Runs one attempt to fetch a scenario, and the download and the update share most of their steps.
 * Each inspects the folder, works out the missing files, marks the folder as being downloaded,
 * transfers what is missing and then checks the disk again before the manifest may say Completed.
 * The folder object holds the view of the disk, while the queue item carries progress, counts and
 * the cancellation token. Exceptions from any step are gathered in one place and become failed
 * results.
 */
#include "Platform/Downloads/ScenarioFetch.h"

#include "Core/Json/EnumTable.h"
#include "Core/Log.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {
namespace {

// `insert` reports false for a name it has seen, so the first entry of each name stays: a, b, a
// becomes a, b.
std::vector<ScenarioFile> WithoutRepeats(std::vector<ScenarioFile> files)
{
    std::set<std::string> seen;
    std::erase_if(files, [&](const ScenarioFile& file) { return !seen.insert(file.FileName).second; });
    return files;
}

int CountOf(const std::vector<ScenarioFile>& files)
{
    return static_cast<int>(files.size());
}

} // namespace

// The key and the wording read the member `_item`, as the parameter has been moved from. They rely
// on `_item` being declared before them.
ScenarioFetch::ScenarioFetch(std::shared_ptr<const DownloadContext> context, std::shared_ptr<DownloadQueueItem> item)
    : _context(std::move(context)),
      _item(std::move(item)),
      _key(_item->Key.Value),
      _wording(_item->IsUpdate ? Wording{"Update", "update", "Update download"}
                               : Wording{"Download", "download", "Download"})
{
}

Task<Result<>> ScenarioFetch::DownloadScenarioInternalAsync()
{
    // C++ does not allow `co_await` inside a catch handler, so the exception is carried out of it
    // and handled after the block.
    std::exception_ptr failure;
    try {
        co_await BeginAsync();
        // Counts repeats, unlike `totalFiles` below. A list of 10 entries with 2 repeats sets this
        // to 10, while progress is reported against 8.
        _item->TotalFiles = CountOf(_folder->Files());
        Log::Info(Logs::Plain, "Built download list: {} files", _item->TotalFiles);
        co_await _folder->BeginAsync();

        const int totalFiles = CountOf(WithoutRepeats(_folder->Files()));
        if (totalFiles < _item->TotalFiles)
            Log::Info(Logs::Plain, "Deduplicated {} files to {} unique files", _item->TotalFiles, totalFiles);

        const auto filesToDownload = WithoutRepeats(_folder->MissingFiles());
        // Both sides count each name once. With 8 unique files of which 3 are missing, 5 are
        // present and the transfer covers the other 3.
        const int alreadyPresent = totalFiles - CountOf(filesToDownload);
        if (alreadyPresent > 0) {
            Log::Info(Logs::Plain, "Resuming download: {} of {} files already present, {} remaining", alreadyPresent,
                      totalFiles, filesToDownload.size());
        }
        // Shows the starting point of a resumed download before the first byte arrives: 5 of 8
        // files give 0.625.
        ReportProgress(0, alreadyPresent, totalFiles);
        if (filesToDownload.empty())
            Log::Info(Logs::Plain, "All {} files already present, skipping download", totalFiles);

        // An empty list counts as transferred, so that the attempt still goes through validation
        // and the manifest is set to Completed.
        const bool transferred =
            filesToDownload.empty() ||
            co_await _context->Downloader->DownloadFilesAsync(
                _key, DownloadsOf(filesToDownload), ProgressFrom(alreadyPresent, totalFiles), _item->Cts.Token());
        const auto result = co_await ConcludeAsync(transferred);
        if (result.IsSuccess)
            Log::Info(Logs::Plain, "Successfully downloaded scenario: {}", _key);
        co_return result;
    } catch (...) {
        failure = std::current_exception();
    }
    co_return co_await FailAsync(failure);
}

Task<Result<>> ScenarioFetch::UpdateScenarioInternalAsync()
{
    std::exception_ptr failure;
    try {
        co_await BeginAsync();
        // What is on the device decides, and not the stored description alone: on a retry that is the new one
        // already.
        const auto filesToDownload = _folder->MissingFiles();
        // Repeats are dropped on both sides before subtracting. With 8 unique files listed and 3
        // missing entries that share 2 names, 6 are kept.
        const int kept = CountOf(WithoutRepeats(_folder->Files())) - CountOf(WithoutRepeats(filesToDownload));
        const auto orphans = _folder->Orphans();
        Log::Info(Logs::Plain, "Update diff: {} keep, {} download, {} delete", kept, filesToDownload.size(),
                  orphans.size());

        // The manifest has to say Downloading before orphans go, so that an attempt cut off in
        // between does not leave a folder marked Completed. The lists above were taken earlier,
        // but outdated files are already in them as missing.
        co_await _folder->BeginAsync();
        co_await _folder->DeleteOrphansAsync(orphans);

        // For an update the total covers only the files to fetch, repeats included, and not the
        // ones that are kept.
        _item->TotalFiles = CountOf(filesToDownload);
        if (filesToDownload.empty())
            Log::Info(Logs::Plain, "Metadata-only update for scenario: {}", _key);
        else
            ReportProgress(0, 0, _item->TotalFiles, filesToDownload.front().FileName);

        // Each name is transferred once, even when the total above counts it several times.
        const bool transferred = filesToDownload.empty() || co_await _context->Downloader->DownloadFilesAsync(
                                                                _key, DownloadsOf(WithoutRepeats(filesToDownload)),
                                                                ProgressFrom(0, _item->TotalFiles), _item->Cts.Token());
        const auto result = co_await ConcludeAsync(transferred);
        if (result.IsSuccess && !filesToDownload.empty()) {
            Log::Info(Logs::Plain, "Successfully updated scenario: {} ({} files downloaded, {} kept)", _key,
                      filesToDownload.size(), kept);
        }
        co_return result;
    } catch (...) {
        failure = std::current_exception();
    }
    co_return co_await FailAsync(failure);
}

Task<> ScenarioFetch::BeginAsync()
{
    Log::Info(Logs::Plain, "Starting {} for scenario: {} at quality: {}",
              _item->IsUpdate ? "differential update" : "download", _key, _item->MediaSize);
    // Every attempt starts with a new folder object. `MissingFiles` gives a full answer only after
    // `InspectAsync` has found the outdated files, so nothing may ask for it earlier.
    _folder = std::make_shared<ScenarioFolder>(_context, _item);
    co_await _folder->InspectAsync();
}

std::vector<DownloadFile> ScenarioFetch::DownloadsOf(const std::vector<ScenarioFile>& files) const
{
    std::vector<DownloadFile> downloads;
    for (const auto& file : files)
        downloads.push_back({file.Url, _folder->PathOf(file.FileName), file.ExpectedSize, file.MayBeEmpty, true});
    return downloads;
}

DownloadProgressHandler ScenarioFetch::ProgressFrom(int alreadyPresent, int totalFiles)
{
    // Progress stands still while offline, which is how the watchdog tells that a download has recovered.
    // Weakly, since the downloader may keep it, and this holds the downloader.
    return [weak = weak_from_this(), alreadyPresent, totalFiles](const DownloadProgress& report) {
        const auto fetch = weak.lock();
        if (fetch && fetch->_context->Network->IsConnected())
            fetch->ReportProgress(report.Progress, alreadyPresent, totalFiles);
    };
}

Task<Result<>> ScenarioFetch::ConcludeAsync(bool transferred)
{
    if (transferred)
        co_return co_await ValidateAsync();

    // The downloader returns false for a cancellation as well as for a failure, and the token
    // tells them apart. A cancellation seen here writes no outcome to the manifest.
    if (_item->Cts.IsCancellationRequested()) {
        Log::Info(Logs::Plain, "{} cancelled for scenario: {}", _wording.Name, _key);
        co_return Result<>::Failure(fmt::format("{} cancelled", _wording.Name));
    }

    Log::Error(Logs::Plain, "{} failed for scenario: {}", _wording.TransferName, _key);
    co_await _folder->FinishAsync(DownloadStatus::Failed);
    co_return Result<>::Failure(fmt::format("{} failed", _wording.TransferName));
}

Task<Result<>> ScenarioFetch::FailAsync(std::exception_ptr error)
{
    try {
        // Rethrown to sort the exception by type. An error returns from its handler, whereas a
        // cancellation leaves the block first, because recording it needs a `co_await`.
        std::rethrow_exception(error);
    } catch (const OperationCanceled&) {
        Log::Warning(Logs::Plain, "{} cancelled: {}", _wording.Name, _key);
    } catch (const std::exception& exception) {
        Log::Error(Logs::Plain, "Exception during {}: {}", _wording.LowerCaseName, _key);
        Log::Exception(Logs::Plain, exception);
        co_return Result<>::Failure(fmt::format("{} failed: {}", _wording.Name, exception.what()));
    }

    // Only a full download is recorded as cancelled. After a cancelled update the manifest stays
    // as it was last saved.
    if (!_item->IsUpdate)
        co_await RecordCancellationAsync();
    co_return Result<>::Failure(fmt::format("{} cancelled", _wording.Name));
}

Task<Result<>> ScenarioFetch::ValidateAsync()
{
    // An update counts every entry and a download each name once: with a, b, a missing, the
    // message speaks of 3 files or of 2.
    const auto counted = [&](const auto& files) { return _item->IsUpdate ? files : WithoutRepeats(files); };
    // The disk is asked again after the transfer. `BeginAsync` has emptied the set of outdated
    // files by now, so `IsStored` alone decides.
    const auto missing = counted(_folder->MissingFiles());
    if (missing.empty()) {
        // Saved before the item shows full progress: if saving throws, the item does not look
        // finished.
        co_await _folder->FinishAsync(DownloadStatus::Completed);
        _item->Progress = 1;
        _item->FilesCompleted = _item->TotalFiles;
        co_return Result<>::Success();
    }

    Log::Error(Logs::Plain, "{} validation failed for {}: {} of {} files missing", _wording.Name, _key, missing.size(),
               counted(_folder->Files()).size());
    for (const auto& file : missing) {
        const auto shown = _item->IsUpdate ? file.FileName : _folder->PathOf(file.FileName).string();
        // A file can count as missing although it exists, so its actual size is logged next to the
        // listed one.
        if (const auto size = _context->FileSystem->GetFileSize(_folder->PathOf(file.FileName)))
            Log::Error(Logs::Plain, "  Missing: {} (it has {} bytes, {} listed)", shown, *size, file.ExpectedSize);
        else
            Log::Error(Logs::Plain, "  Missing: {}", shown);
    }
    co_await _folder->FinishAsync(DownloadStatus::Failed);
    co_return Result<>::Failure(fmt::format("{} incomplete: {} files missing", _wording.Name, missing.size()));
}

Task<> ScenarioFetch::RecordCancellationAsync()
{
    // A manifest that cannot be saved is only logged, and the caller still gets its result for the
    // cancellation.
    try {
        co_await _folder->FinishAsync(DownloadStatus::Cancelled);
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "Failed to save cancelled manifest: {}", error.what());
    }
}

void ScenarioFetch::ReportProgress(float fractionOfTransfer, int alreadyPresent, int totalFiles,
                                   std::string currentFile)
{
    // With 8 files, 5 present and half of the transfer done, this is 1.5. Progress becomes 6.5 / 8
    // = 0.8125, and the completed count is 5 + 1 = 6, as the cast drops the fraction.
    const float transferred = fractionOfTransfer * static_cast<float>(totalFiles - alreadyPresent);
    // The lower bound of 1 keeps an empty list from dividing by zero; progress is then 0.
    _item->Progress = (static_cast<float>(alreadyPresent) + transferred) / static_cast<float>(std::max(totalFiles, 1));
    _item->FilesCompleted = alreadyPresent + static_cast<int>(transferred);
    _context->FireEvent({_item->Key, DownloadStatus::Downloading, _item->Progress, _item->FilesCompleted, totalFiles,
                         std::move(currentFile)});
}

} // namespace ViviruZI::Platform
