/*
 * Moves older data from the internal folder to the data root in two independent ways: the small
 * top-level entries in one go, and scenarios one folder at a time. Both collect source and target
 * pairs in a `FileMoveList` and hand them to `MoveFilesAsync`. The size and delete functions work
 * on the same internal paths, which are looked up again on each call and are empty when there is
 * no usable internal folder. The light move does not record its own completion: the caller has to
 * call `SaveLightMarker`, and until then it is offered again while legacy entries remain.
 */
#include "Application/Migration/Movers/LegacyVRDataMover.h"

#include "Application/LogCategories.h"
#include "Application/Migration/FileMove.h"
#include "Application/Migration/Movers/InternalStorage.h"
#include "Application/Migration/PreferenceFlag.h"
#include "Application/Migration/ScenarioFolders.h"
#include "Core/Files/Files.h"
#include "Core/Files/SafeName.h"
#include "Core/Log.h"
#include "Utils/AppStorage.h"

#include <algorithm>

namespace ViviruZI::Application::LegacyVRDataMover {
namespace {

using Path = std::filesystem::path;

constexpr PreferenceFlag LightMarker{LightMarkerKey};
// Leaves out the scenarios folder, which `MoveScenarioAsync` carries folder by folder.
constexpr std::array LightTopLevelPaths{"Context", "Attempts", "highscores.json"};

std::optional<Path> InternalPath()
{
    return InternalStorage::TryGetAndroidInternalDataPath(Logs::LegacyVRDataMover);
}

std::optional<Path> InternalScenarios()
{
    const auto internalPath = InternalPath();
    return internalPath ? std::optional(*internalPath / ScenarioFolders::Parent) : std::nullopt;
}

std::optional<Path> InternalScenario(const std::string& folderName)
{
    // The name is joined to a path that may be deleted recursively, so it has to be a plain file
    // name. An empty one would yield the parent of all scenarios, and deleting "one" scenario
    // would then remove them all.
    const auto scenarios = !folderName.empty() && IsSafeFileName(folderName) ? InternalScenarios() : std::nullopt;
    return scenarios ? std::optional(*scenarios / folderName) : std::nullopt;
}

int64_t SizeOf(const std::optional<Path>& folder, std::string_view operation)
{
    // The list serves only to add up sizes, hence the empty target; nothing is moved. Without a
    // folder nothing is appended, and after a failure the total is whatever the list holds by
    // then.
    FileMoveList files;
    try {
        if (folder)
            files.Append(*folder, {});
    } catch (const FileError& error) {
        Log::Warning(Logs::LegacyVRDataMover, "{} failed: {}", operation, error.what());
    }
    return files.TotalBytes;
}

bool Delete(const std::optional<Path>& folder, std::string_view operation)
{
    if (!folder || !Files::DirectoryExists(*folder))
        return false;
    try {
        Files::RemoveAll(*folder);
        return true;
    } catch (const FileError& error) {
        Log::Warning(Logs::LegacyVRDataMover, "{} failed: {}", operation, error.what());
        return false;
    }
}

/// The files that make a folder count as downloaded travel last, so that a move that is cut short does not.
void PutRecordsLast(std::vector<FileMoveItem>& items)
{
    using namespace ScenarioFolders;
    // Ordinary files satisfy the predicate and come first. The partition is stable, so both groups
    // keep their order: manifest, a, status, b becomes a, b, manifest, status.
    std::ranges::stable_partition(items, [](const FileMoveItem& item) {
        const auto name = item.SourcePath.filename();
        return name != DescriptionFile && name != ManifestFile && name != StatusFile;
    });
}

} // namespace

bool IsLightMigrationApplicable()
{
    // The marker is tested first, so once it is set the internal folder is not looked up at all.
    const auto internalPath = LightMarker.IsSet() ? std::nullopt : InternalPath();
    return internalPath && InternalStorage::FindLegacyEntry(*internalPath);
}

Task<> MoveLightDataAsync(CancellationToken token)
{
    const auto internalPath = InternalPath();
    if (!internalPath) {
        Log::Warning(Logs::LegacyVRDataMover, "MoveLightDataAsync: internal path unavailable, skipping.");
        co_return;
    }

    FileMoveList files;
    for (const char* entry : LightTopLevelPaths) {
        // Caught per entry, so that an unreadable one does not keep the others from being moved.
        try {
            files.Append(*internalPath / entry, Utils::AppStorage::Root() / entry);
        } catch (const FileError& error) {
            Log::Warning(Logs::LegacyVRDataMover, "light enumerate {} failed: {}", (*internalPath / entry).string(),
                         error.what());
        }
    }
    co_await MoveFilesAsync(files.Items, Logs::LegacyVRDataMover, {}, token);
    Log::Info(Logs::LegacyVRDataMover, "Light move done: {} file(s).", files.Items.size());
}

void SaveLightMarker()
{
    LightMarker.Set();
}

std::vector<std::string> EnumerateInternalScenarioFolders()
{
    std::vector<std::string> names;
    try {
        if (const auto internalPath = InternalPath()) {
            for (const auto& folder : ScenarioFolders::List(*internalPath))
                names.push_back(folder.filename().string());
        }
    } catch (const FileError& error) {
        Log::Warning(Logs::LegacyVRDataMover, "EnumerateInternalScenarioFolders failed: {}", error.what());
    }
    return names;
}

// The arguments are taken by value because the coroutine still uses them after it has suspended,
// when the caller's own may be gone.
Task<ScenarioMoveResult> MoveScenarioAsync(std::string folderName, std::function<void(float)> progress,
                                           CancellationToken token)
{
    const auto source = InternalScenario(folderName);
    if (!source)
        co_return ScenarioMoveResult{};

    FileMoveList files;
    try {
        files.Append(*source, Utils::AppStorage::Root() / ScenarioFolders::Parent / folderName);
    } catch (const FileError& error) {
        Log::Warning(Logs::LegacyVRDataMover, "MoveScenarioAsync enumerate {} failed: {}", folderName, error.what());
        co_return ScenarioMoveResult{};
    }
    // A folder without files is a success with zero files moved, not an error.
    if (files.Items.empty())
        co_return ScenarioMoveResult{.Success = true};

    // Checked before the first file is touched. With 500 bytes free and 600 required, the result
    // carries `NotEnoughSpace` and 600, and the source stays whole. When the free space is
    // unknown, the check passes.
    if (const int64_t free = InternalStorage::GetExternalFreeBytes(Logs::LegacyVRDataMover);
        free < files.RequiredBytes()) {
        Log::Warning(Logs::LegacyVRDataMover, "MoveScenarioAsync {}: not enough space (free={}, required={}).",
                     folderName, free, files.RequiredBytes());
        co_return ScenarioMoveResult{.NotEnoughSpace = true, .RequiredBytes = files.RequiredBytes()};
    }

    PutRecordsLast(files.Items);
    // `progress` may be empty. It gets a fraction, not a percentage: 3 of 12 files gives 0.25.
    // Returning true lets the move continue, so this callback does not stop it.
    const auto report = [progress](size_t done, size_t total) {
        if (progress)
            progress(static_cast<float>(done) / static_cast<float>(total));
        return true;
    };
    const auto moved = co_await MoveFilesAsync(files.Items, Logs::LegacyVRDataMover, report, token);
    // The source goes only after a move without errors, so files that failed are still there for
    // another attempt. If the removal itself fails, that is logged and the result remains a
    // success.
    if (!moved.HadErrors)
        Delete(source, "Removing the emptied " + folderName);

    Log::Info(Logs::LegacyVRDataMover, "MoveScenarioAsync {}: moved={}, errors={}.", folderName, moved.FilesMoved,
              moved.FilesFailed);
    co_return ScenarioMoveResult{
        .Success = !moved.HadErrors, .FilesMoved = moved.FilesMoved, .FilesFailed = moved.FilesFailed};
}

int64_t GetInternalScenariosSize()
{
    return SizeOf(InternalScenarios(), "GetInternalScenariosSize");
}

int64_t GetInternalScenarioSize(const std::string& folderName)
{
    return SizeOf(InternalScenario(folderName), fmt::format("GetInternalScenarioSize({})", folderName));
}

void DeleteInternalScenario(const std::string& folderName)
{
    // `Delete` gives false for a missing folder as well as for a failure, so this line appears
    // only when something was removed.
    if (Delete(InternalScenario(folderName), fmt::format("DeleteInternalScenario({})", folderName)))
        Log::Info(Logs::LegacyVRDataMover, "Deleted internal scenario {}.", folderName);
}

void DeleteInternalScenarios()
{
    if (Delete(InternalScenarios(), "DeleteInternalScenarios"))
        Log::Info(Logs::LegacyVRDataMover, "Deleted internal Scenarios/ (delete-all).");
}

} // namespace ViviruZI::Application::LegacyVRDataMover
