/*
 * Keeps the keys of the scenarios still in the internal store in one set shared by all callers.
 * `Initialize` fills it from the folder names; moving, deleting and wiping shrink it as they
 * succeed. Questions about what is pending are answered from the set without looking at the disk,
 * while sizes come from the mover.
 */
#include "Application/Migration/VrLegacyMigrationService.h"

#include "Application/LogCategories.h"
#include "Application/Migration/Migrations/Migration001_V4ToV5.h"
#include "Application/Migration/Movers/LegacyVRDataMover.h"
#include "Application/Migration/ScenarioFolders.h"
#include "Core/Log.h"
#include "Utils/AppStorage.h"

#include <set>

namespace ViviruZI::Application::VrLegacyMigrationService {
namespace {

std::set<std::string> pending;
bool isInitialized = false;
Event<const ScenarioKey&> scenarioMigrated;

} // namespace

void Initialize()
{
    // Starts from nothing, so that a repeated call drops keys whose folders have gone in the
    // meantime.
    pending.clear();
    for (const auto& folderName : LegacyVRDataMover::EnumerateInternalScenarioFolders()) {
        if (auto keyValue = ScenarioFolders::KeyValueOf(folderName); !keyValue.empty())
            pending.insert(std::move(keyValue));
    }
    isInitialized = true;
    Log::Info(Logs::VrLegacyMigration, "Initialized: {} scenario(s) pending migration.", pending.size());
}

const Event<const ScenarioKey&>& ScenarioMigrated()
{
    return scenarioMigrated;
}

bool NeedsMigration(const ScenarioKey& key)
{
    return pending.contains(key.Value);
}

int PendingCount()
{
    return static_cast<int>(pending.size());
}

std::vector<std::string> PendingKeyValues()
{
    return {pending.begin(), pending.end()};
}

int64_t PendingSizeBytes()
{
    // With nothing pending, which includes the time before `Initialize`, the store is not measured
    // at all.
    return pending.empty() ? 0 : LegacyVRDataMover::GetInternalScenariosSize();
}

int64_t GetPendingScenarioSize(const std::string& keyValue)
{
    // Does not consult the set, so the mover is asked even for a key that is not pending.
    return keyValue.empty() ? 0 : LegacyVRDataMover::GetInternalScenarioSize(ScenarioFolders::NameOf(keyValue));
}

Task<ScenarioMoveResult> MigrateScenarioAsync(ScenarioKey key, std::function<void(float)> progress,
                                              CancellationToken token)
{
    if (key.Value.empty())
        co_return ScenarioMoveResult{};

    const auto folderName = ScenarioFolders::NameOf(key.Value);
    const auto result = co_await LegacyVRDataMover::MoveScenarioAsync(folderName, std::move(progress), token);
    // The key stays pending after a failed move, so the scenario can be moved later.
    if (!result.Success)
        co_return result;

    // Removed before the event is raised, so a handler that calls `NeedsMigration` already gets
    // false. It is removed even if the manifest then fails, because the files have moved. In that
    // case no event is raised, but the caller still gets the successful result of the move.
    pending.erase(key.Value);
    if (Migration001_V4ToV5::MigrateSingleScenarioManifest(Utils::AppStorage::Root(), folderName).Failed == 0) {
        scenarioMigrated.Raise(key);
    } else {
        Log::Warning(Logs::VrLegacyMigration,
                     "{} moved but manifest conversion failed — backfill will retry next launch.", folderName);
    }
    co_return result;
}

void DeleteScenario(const std::string& keyValue)
{
    if (keyValue.empty())
        return;
    LegacyVRDataMover::DeleteInternalScenario(ScenarioFolders::NameOf(keyValue));
    // Comes after the delete, so that an exception there leaves the key pending.
    pending.erase(keyValue);
}

void WipeInternalStore()
{
    LegacyVRDataMover::DeleteInternalScenarios();
    pending.clear();
}

} // namespace ViviruZI::Application::VrLegacyMigrationService
