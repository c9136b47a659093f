/*
 * Compares the files that a queued scenario needs with those its folder holds, and changes the
 * folder in an order that survives interruption. Inspection rebuilds the file list of the stored
 * description and remembers which files on disk belong to another version. Missing files and
 * orphans are derived from that, and `BeginAsync` then deletes the outdated files and stores the
 * new manifest and description. The set of outdated files is the state these steps share, so
 * inspection has to come first.
 */
#include "Platform/Downloads/ScenarioFolder.h"

#include "Core/Async/WorkerPool.h"
#include "Core/Json/Json.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Platform/LogCategories.h"

#include <algorithm>

namespace ViviruZI::Platform {

// The media folder and the file list are built from the members, because the parameters have been
// moved from. Their order in the class has to stay as it is.
ScenarioFolder::ScenarioFolder(std::shared_ptr<const DownloadContext> context,
                               std::shared_ptr<const DownloadQueueItem> item)
    : _context(std::move(context)),
      _item(std::move(item)),
      _mediaFolder(_context->Storage->GetScenarioMediaPath(_item->Key)),
      _files(BuildDownloadFileList(_item->Scenario, _item->MediaSize, _context->PreferDirectUrlForSubtitles)),
      _storedMediaSize(_item->MediaSize)
{
}

Task<> ScenarioFolder::InspectAsync()
{
    std::vector<ScenarioFile> storedFiles;
    // Without a readable description the stored list stays empty, and every file is then judged as
    // one that no description covers.
    if (const auto stored = co_await LoadStoredDescriptionAsync()) {
        // The old list has to be built with the media size that the old files were fetched for,
        // which may differ from the one requested now.
        if (const auto manifest = co_await _context->Storage->LoadManifestAsync(_item->Key))
            _storedMediaSize = manifest->MediaSize;
        storedFiles = BuildDownloadFileList(*stored, _storedMediaSize, _context->PreferDirectUrlForSubtitles);
    }
    FindOutdatedFiles(storedFiles);
}

Task<std::optional<ScenarioData>> ScenarioFolder::LoadStoredDescriptionAsync()
{
    if (!_context->Storage->ScenarioExists(_item->Key))
        co_return std::nullopt;

    // Kept outside the try block: a failed or cancelled read ends the attempt, and only unreadable
    // JSON counts as having no description.
    const auto json = co_await _context->Storage->LoadScenarioJsonAsync(_item->Key, _item->Cts.Token());
    try {
        if (!IsNullOrEmpty(json))
            co_return Json::Read<std::optional<ScenarioData>>(*json);
    } catch (const JsonError& error) {
        Log::Warning(Logs::Plain, "Failed to deserialize old scenario data: {}", error.what());
    }
    co_return std::nullopt;
}

void ScenarioFolder::FindOutdatedFiles(const std::vector<ScenarioFile>& storedFiles)
{
    for (const auto& file : _files) {
        // A listed file is usable when its edition is unchanged. An unlisted one is usable only in
        // a full download and with an empty edition; an update fetches it again.
        const auto stored = std::ranges::find(storedFiles, file.FileName, &ScenarioFile::FileName);
        // Of the files that no description vouches for, a full download resumes with those whose name says it all.
        const bool isUsable =
            stored != storedFiles.end() ? stored->Edition == file.Edition : !_item->IsUpdate && file.Edition.empty();
        // Files that are not on disk need no mark, since `MissingFiles` finds them through
        // `IsStored`.
        if (!isUsable && _context->FileSystem->FileExists(PathOf(file.FileName)))
            _outdated.insert(file.FileName);
    }
}

std::vector<ScenarioFile> ScenarioFolder::MissingFiles() const
{
    auto missing = _files;
    std::erase_if(missing, [&](const ScenarioFile& file) {
        return !_outdated.contains(file.FileName) && IsStored(*_context->FileSystem, _mediaFolder, file);
    });
    return missing;
}

std::vector<std::string> ScenarioFolder::Orphans() const
{
    auto orphans = _context->Storage->GetMediaFiles(_item->Key);
    std::erase_if(orphans, [&](const std::string& name) {
        // Partial files are not reported as orphans, whatever file they belong to.
        return name.ends_with(PartialFileEnding) || std::ranges::count(_files, name, &ScenarioFile::FileName) > 0;
    });
    return orphans;
}

Task<> ScenarioFolder::BeginAsync()
{
    const auto token = _item->Cts.Token();
    auto manifest = Manifest(DownloadStatus::Downloading);
    if (!_outdated.empty()) {
        // Until they are gone, the old media size is what tells a later attempt that they are outdated.
        manifest.MediaSize = _storedMediaSize;
        co_await _context->Storage->SaveManifestAsync(_item->Key, manifest, token);
        // The set is emptied before the first deletion. From here on `MissingFiles` goes by the
        // disk alone, and the files fetched anew are not taken for outdated ones.
        for (const auto& fileName : std::exchange(_outdated, {}))
            co_await DeleteAsync(fileName);
        manifest.MediaSize = _item->MediaSize;
    }

    // The manifest goes first: a description without one passes for a complete download of an earlier version.
    co_await _context->Storage->SaveManifestAsync(_item->Key, manifest, token);
    co_await _context->Storage->SaveScenarioJsonAsync(_item->Key, Json::Write(_item->Scenario, JsonFormat::Indented),
                                                      token);
    _context->FileSystem->CreateDirectory(_mediaFolder);
}

Task<> ScenarioFolder::DeleteOrphansAsync(std::vector<std::string> orphans)
{
    for (const auto& name : orphans) {
        // Caught for each file, so that one that cannot be deleted stops neither the others nor
        // the update.
        try {
            co_await DeleteAsync(name);
            Log::Debug(Logs::Plain, "Deleted orphan: {}", name);
        } catch (const std::exception& error) {
            Log::Warning(Logs::Plain, "Failed to delete orphan {}: {}", name, error.what());
        }
    }
}

Task<> ScenarioFolder::FinishAsync(DownloadStatus status)
{
    // The item's token is left out here, because by this time it may already be cancelled.
    return _context->Storage->SaveManifestAsync(_item->Key, Manifest(status));
}

Task<> ScenarioFolder::DeleteAsync(std::string fileName)
{
    // The path is worked out before the worker starts and captured by value, so the worker does
    // not reach back into this object.
    return RunOnWorker([fileSystem = _context->FileSystem, path = PathOf(fileName)] { fileSystem->DeleteFile(path); });
}

ScenarioManifest ScenarioFolder::Manifest(DownloadStatus status) const
{
    // The expected count includes repeats, so 10 entries with 2 repeats are stored as 10. A
    // cancelled attempt stores 0.
    return {.ScenarioId = _item->Scenario.Id,
            .DraftId = _item->Key.DraftId,
            .Testing = _item->Key.Testing,
            .Status = status,
            .MediaSize = _item->MediaSize,
            .DownloadedAt = DateTime::UtcNow(),
            .ExpectedFileCount = status == DownloadStatus::Cancelled ? 0 : static_cast<int>(_files.size())};
}

} // namespace ViviruZI::Platform
