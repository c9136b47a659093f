/*
 * Converts a version 4 data root step by step and then deletes the folders that are no longer
 * needed. Each step reports whether its source must stay for another try, and that answer decides
 * which folders the clean-up may take. If anything has to be retried, the run ends in an
 * exception, so the runner does not store the version and starts it again later. Preferences carry
 * what such a later try has to know about the earlier one.
 */
#include "Application/Migration/Migrations/Migration001_V4ToV5.h"

#include "Application/LogCategories.h"
#include "Application/Migration/MigrationRunner.h"
#include "Application/Migration/Migrations/V4Data.h"
#include "Application/Migration/ScenarioFolders.h"
#include "Core/Files/Files.h"
#include "Core/Files/SafeName.h"
#include "Core/Log.h"
#include "Core/Preferences.h"

namespace ViviruZI::Application {
namespace {

using Path = std::filesystem::path;

constexpr const char* V4MarkerKey = "V4MigrationFlag";
/// The root in which version 4 data was found, until its clean-up is complete: a second try must still know whose
/// folders these are when the first has converted every telltale file.
constexpr const char* V4RootKey = "ViviruZI_V4DataRoot";

// A folder that is not there counts neither as deleted nor as failed. A failure does not stop the
// others: with one folder missing, one locked and one deleted, the result is one converted and a
// retry.
StepResult Cleanup(const Path& basePath, const std::vector<const char*>& folders)
{
    StepResult result;
    for (const char* name : folders) {
        const Path folder = basePath / name;
        if (!Files::DirectoryExists(folder))
            continue;
        try {
            Files::RemoveAll(folder);
            Log::Info(Logs::Migration001, "Deleted: {}", folder.string());
            ++result.Converted;
        } catch (const FileError& error) {
            Log::Warning(Logs::Migration001, "Failed to delete {}: {}", folder.string(), error.what());
            result.MustRetry = true;
        }
    }
    return result;
}

} // namespace

Task<> Migration001_V4ToV5::Execute(Path basePath)
{
    const V4Data data(_adapters, basePath);
    auto& preferences = Preferences::Current();
    // Only a try that follows one on this root may go by what that one found.
    if (preferences.GetString(V4RootKey) != basePath.string())
        preferences.DeleteKey(V4Data::QueueSealedKey);
    // The root is recorded and flushed before any step runs, because the steps remove the very
    // files by which IsPresent recognises it. If IsPresent throws, nothing has been converted or
    // deleted yet.
    if (data.IsPresent()) {
        preferences.SetString(V4RootKey, basePath.string());
        preferences.Flush();
    }

    const auto tokens = data.MigrateTokens();
    const auto code = data.MigrateVerificationCode();
    // Set at once rather than at the end, so that credentials which did come over get their online
    // check even if a later step makes this run throw.
    if (tokens.Converted > 0 || code.Converted > 0)
        MigrationRunner::SetMigrationOnlineSyncPending();
    // Failed folders are counted but do not force a retry below. One that keeps its status file
    // and has no manifest is found by HasStaleV4Data on the next run.
    const auto scenarios = MigrateScenarioManifests(basePath);
    const auto highscores = data.MigrateHighscores();
    const auto attempts = co_await V4Data::MigratePendingAttempts(data);

    // The data root can be any folder, and in one that version 4 never used these names are somebody else's.
    std::vector<const char*> obsolete;
    if (preferences.GetString(V4RootKey) == basePath.string()) {
        // Tokens and the verification code are both read from this folder, so it may go only when
        // neither step needs it again.
        if (!tokens.MustRetry && !code.MustRetry)
            obsolete.push_back(V4Data::ContextFolder);
        if (!attempts.MustRetry)
            obsolete.push_back(V4Data::AttemptsFolder);
        obsolete.insert(obsolete.end(), {"HybridDownload", "Media", "NuvaroCache"});
    }
    const auto cleanup = Cleanup(basePath, obsolete);

    Log::Info(Logs::Migration001,
              "DONE tokens={} verificationCode={} scenarios(ok/skip/fail)={}/{}/{} highscores={} "
              "pendingAttempts={} cleanedDirs={}",
              tokens.Converted, code.Converted, scenarios.Migrated, scenarios.Skipped, scenarios.Failed,
              highscores.Converted, attempts.Converted, cleanup.Converted);
    // The clean-up has already taken what was finished, and the keys below survive the throw for
    // the next try. They are deleted only after full success, and the runner's flush then saves
    // that together with the new version.
    if (tokens.MustRetry || code.MustRetry || highscores.MustRetry || attempts.MustRetry || cleanup.MustRetry)
        throw std::runtime_error("some version 4 data stays for the next start");
    preferences.DeleteKey(V4RootKey);
    preferences.DeleteKey(V4Data::QueueSealedKey);
    preferences.DeleteKey(V4MarkerKey);
}

FolderCounts Migration001_V4ToV5::MigrateScenarioManifests(const Path& basePath)
{
    FolderCounts counts;
    for (const auto& folder : ScenarioFolders::List(basePath))
        counts += MigrateOneScenarioDir(folder);
    return counts;
}

FolderCounts Migration001_V4ToV5::MigrateSingleScenarioManifest(const Path& basePath, const std::string& folderName)
{
    const Path folder = basePath / ScenarioFolders::Parent / folderName;
    // An empty name would make the path the parent of all scenario folders, so it is ruled out
    // before the disk is touched. A refused or missing folder yields zero in every count.
    const bool exists = !folderName.empty() && IsSafeFileName(folderName) && Files::DirectoryExists(folder);
    return exists ? MigrateOneScenarioDir(folder) : FolderCounts{};
}

} // namespace ViviruZI::Application
