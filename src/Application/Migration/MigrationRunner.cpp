/*
 * Runs the migrations whose number is above the one stored in the preferences, and stores each
 * number once its migration has succeeded. A scenario folder still in the version 4 layout
 * overrides the stored number, since such data can turn up after the conversion was completed. The
 * functions share no state but the preferences, which hold the version and two flags.
 */
#include "Application/Migration/MigrationRunner.h"

#include "Application/LogCategories.h"
#include "Application/Migration/Migrations/Migration001_V4ToV5.h"
#include "Application/Migration/PreferenceFlag.h"
#include "Application/Migration/ScenarioFolders.h"
#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Utils/AppStorage.h"

#include <algorithm>

namespace ViviruZI::Application::MigrationRunner {
namespace {

constexpr PreferenceFlag FromV4{"ViviruZI_MigratedFromV4"};
constexpr PreferenceFlag OnlineSyncPending{"ViviruZI_MigrationOnlineSyncPending"};

} // namespace

Task<> RunPendingMigrations(Platform::PlatformAdapters adapters)
{
    const auto basePath = Utils::AppStorage::Root();
    const bool isStale = HasStaleV4Data(basePath);
    // This must come before the version is read. With 1 stored and no stale folder, 1 <= 1 drops
    // migration 1 from the list; with a stale folder the key is gone by then and the migration
    // runs again.
    if (isStale) {
        ForgetVersion();
        FromV4.Set();
    }

    const int currentVersion = Preferences::Current().GetInt(VersionKey);
    std::vector<std::shared_ptr<IMigration>> pending{std::make_shared<Migration001_V4ToV5>(adapters)};
    std::erase_if(pending, [&](const auto& migration) { return migration->Version() <= currentVersion; });
    Log::Info(Logs::Migration, "RunPendingMigrations: staleV4Detected={} currentVersion={} pending={}",
              BoolText(isStale), currentVersion, pending.size());

    for (const auto& migration : pending) {
        try {
            co_await migration->Execute(basePath);
        } catch (const std::exception& error) {
            Log::Error(Logs::Migration, "#{} FAILED: {}", migration->Version(), error.what());
            // The stored number stays at the last success, and no later migration meets a layout
            // that this one left unfinished.
            co_return;
        }
        Preferences::Current().SetInt(VersionKey, migration->Version());
        Preferences::Current().Flush();
        Log::Info(Logs::Migration, "#{} completed", migration->Version());
    }
}

void ForgetVersion()
{
    Preferences::Current().DeleteKey(VersionKey);
    Preferences::Current().Flush();
}

bool HasStaleV4Data(const std::filesystem::path& basePath)
{
    try {
        return std::ranges::any_of(ScenarioFolders::List(basePath), [](const auto& folder) {
            // A folder with both files does not count: the conversion skips it because of its
            // manifest, so counting it would start a new run every time.
            return Files::Exists(folder / ScenarioFolders::StatusFile) &&
                   !Files::Exists(folder / ScenarioFolders::ManifestFile);
        });
    } catch (const std::exception& error) {
        Log::Warning(Logs::Migration, "HasStaleV4Data check failed: {}", error.what());
        // When the folders cannot be checked, the stored version alone decides what runs.
        return false;
    }
}

bool MigratedFromV4()
{
    return FromV4.IsSet();
}

bool MigrationOnlineSyncPending()
{
    return OnlineSyncPending.IsSet();
}

void SetMigrationOnlineSyncPending()
{
    OnlineSyncPending.Set();
}

void ClearMigrationOnlineSyncPending()
{
    OnlineSyncPending.Clear();
}

} // namespace ViviruZI::Application::MigrationRunner
