/*
 * Brings what was written below the internal folder back to the data root. `RecoverAsync` chooses
 * between a full recovery, when a registration folder or a token file is there, and merging the
 * attempt queues alone. A full recovery compares the newest file time of both sides, copies the
 * internal state over if it is newer, merges the queues and only then deletes. That order matters,
 * because an exception before the deletes leaves the internal files in place for the next start.
 */
#include "Application/Migration/Startup/InternalStorageLeftovers.h"

#include "Application/LogCategories.h"
#include "Application/Migration/Movers/InternalStorage.h"
#include "Application/Migration/ScenarioFolders.h"
#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Platform/Attempts/AttemptQueue.h"
#include "Platform/Internal/Storage/SealedFile.h"
#include "Platform/Internal/StorageService.h"
#include "Utils/AppStorage.h"

#include <algorithm>
#include <array>

namespace ViviruZI::Application::InternalStorageLeftovers {
namespace {

using Path = std::filesystem::path;

constexpr const char* DeviceRegistrationDir = "DeviceRegistration";
constexpr const char* TokensFile = "Cache/tokens.json";
constexpr std::array StateFiles{"Cache/verificationCode.json", TokensFile, "highscores.json",
                                "scenario-languages.json"};
constexpr std::array PendingAttemptsFiles{"PendingEvents/pending_attempts.json", "Cache/pending_attempts.json"};

/// The files of one root that say who and what this device is.
struct DeviceState {
    /// Relative to the root, oldest first.
    std::vector<Path> Names;
    // Stays at the minimum for a root without state files, so such a side loses to one that has
    // dated files. Two empty sides are equal, which keeps the external one.
    DateTime Latest = DateTime::Min();

    // Collects the names that exist below the root and orders them by modification time. `Latest`
    // and the copying in `RecoverInternal` both rely on that order.
    explicit DeviceState(const Path& root)
    {
        for (const auto& file : Files::ListFiles(root / DeviceRegistrationDir))
            Names.push_back(DeviceRegistrationDir / file.filename());
        std::ranges::copy_if(StateFiles, std::back_inserter(Names),
                             [&](auto name) { return Files::Exists(root / name); });

        const auto timeOf = [&](const Path& name) { return Files::ModificationTime(root / name); };
        // The last name now has the newest time. Files with equal times keep the order in which
        // they were collected.
        std::ranges::stable_sort(Names, {}, timeOf);
        if (!Names.empty())
            Latest = timeOf(Names.back());
    }

    std::string Stamp() const { return Names.empty() ? "none" : Latest.Format("yyyy-MM-ddTHH:mm:ss.fffffffZ"); }
};

// Turns a `FileError` into a warning and false, so that one path that cannot be deleted does not
// keep the caller from the remaining ones.
bool TryDelete(const Path& path)
{
    try {
        Files::RemoveAll(path);
        return true;
    } catch (const FileError& error) {
        Log::Warning(Logs::Storage, "could not delete '{}': {}", path.string(), error.what());
        return false;
    }
}

/// Folders with a version 4 status file stay, for the user to move.
int RemoveV5ScenarioFolders(const Path& internalRoot)
{
    int removed = 0;
    // The status check comes first, so a folder that has the file never reaches `TryDelete`. Each
    // deleted folder adds one: of three folders, one with a status file and one that fails to
    // delete, the count is 1.
    for (const auto& folder : ScenarioFolders::List(internalRoot))
        removed += !Files::Exists(folder / ScenarioFolders::StatusFile) && TryDelete(folder);

    // The parent goes only once it is empty. A folder that was kept, or could not be deleted,
    // keeps it too.
    const Path scenarios = internalRoot / ScenarioFolders::Parent;
    if (Files::DirectoryExists(scenarios) && std::filesystem::is_empty(scenarios))
        TryDelete(scenarios);
    return removed;
}

/// Gives the outcome, for the log.
Task<std::string> MergeAttemptsAsync(Platform::PlatformAdapters adapters, Path internalRoot, Path externalRoot)
{
    // Holds the outcome of the last queue that was found: "moved" for the first and "set aside"
    // for the second gives "set aside". A queue that does not exist leaves it as it was.
    std::string outcome = "none";
    for (const char* name : PendingAttemptsFiles) {
        const Platform::SealedFile file(adapters.FileSystem, adapters.Sealer, internalRoot / name,
                                        externalRoot / "PendingEvents");
        if (!file.Exists())
            continue;

        const auto storage =
            std::make_shared<Platform::StorageService>(adapters.FileSystem, externalRoot, adapters.Sealer);
        try {
            co_await std::make_shared<Platform::AttemptQueue>(storage)->MergeFileAsync(file);
            outcome = "moved";
        } catch (const FileError&) {
            // Ends the whole recovery before `RecoverInternal` deletes anything, so the queue can
            // be tried again at the next start.
            throw;
        } catch (const std::exception&) {
            // No later start would understand it either. One that cannot be unsealed is aside already.
            if (file.Exists())
                file.SetAside();
            outcome = "set aside";
        }
    }
    co_return outcome;
}

Task<> RecoverInternal(Platform::PlatformAdapters adapters, Path internalRoot, Path externalRoot)
{
    const DeviceState internal(internalRoot);
    const DeviceState external(externalRoot);
    // Equal times keep the external side. For internal files of 10:00, 10:05 and 10:10 against an
    // external 10:02, a stop after two copies leaves the external side at 10:05, still older than
    // 10:10, so the next start copies again.
    const bool keepsInternal = internal.Latest > external.Latest;
    // Copies keep their time and the newest goes last, so after an interruption the internal side still wins.
    if (keepsInternal) {
        for (const auto& name : internal.Names)
            Files::Copy(internalRoot / name, externalRoot / name);
    }

    // Must come before the deletes: one of the two queues lies in the `Cache` folder, which is
    // removed as a whole just below.
    const std::string attempts = co_await MergeAttemptsAsync(adapters, internalRoot, externalRoot);
    for (const char* name : {DeviceRegistrationDir, "Cache"})
        TryDelete(internalRoot / name);
    // Needed for the state files that lie directly in the root. Those under `Cache` normally went
    // with their folder.
    for (const char* name : StateFiles)
        TryDelete(internalRoot / name);
    const int removed = RemoveV5ScenarioFolders(internalRoot);

    // An error, so that it reaches crash reporting.
    Log::Error(Logs::Storage,
               "recovered the data of an internal-fallback launch: kept={} (internal {}, external {}), "
               "copied={}, scenarioFoldersRemoved={}, pendingAttempts={}",
               keepsInternal ? "internal" : "external", internal.Stamp(), external.Stamp(),
               keepsInternal ? internal.Names.size() : 0, removed, attempts);
}

} // namespace

Task<> RecoverAsync(Platform::PlatformAdapters adapters)
{
    try {
        const auto internalRoot = InternalStorage::TryGetAndroidInternalDataPath(Logs::Storage);
        if (!internalRoot)
            co_return;
        // A queue by itself is what a recovery left behind before queues were merged.
        if (Files::DirectoryExists(*internalRoot / DeviceRegistrationDir) || Files::Exists(*internalRoot / TokensFile))
            co_await RecoverInternal(adapters, *internalRoot, Utils::AppStorage::Root());
        else
            co_await MergeAttemptsAsync(adapters, *internalRoot, Utils::AppStorage::Root());
    } catch (const std::exception& error) {
        Log::Error(Logs::Storage, "recovering the internal leftovers failed: {}", error.what());
    }
}

} // namespace ViviruZI::Application::InternalStorageLeftovers
