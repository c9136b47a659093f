#pragma once

#include "Application/Migration/Movers/ScenarioMoveResult.h"
#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Data/Content/ScenarioKey.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ViviruZI::Application {

/// The scenarios that an older version left in the internal store. Each is moved when the user asks for it.
namespace VrLegacyMigrationService {

/// Looks for them. Until then, there are none.
void Initialize();

const Event<const ScenarioKey&>& ScenarioMigrated();

bool NeedsMigration(const ScenarioKey& key);
int PendingCount();
std::vector<std::string> PendingKeyValues();
int64_t PendingSizeBytes();
int64_t GetPendingScenarioSize(const std::string& keyValue);

/// Moves the scenario to the data root and gives it a manifest. `progress` gets fractions, on the main thread.
Task<ScenarioMoveResult> MigrateScenarioAsync(ScenarioKey key, std::function<void(float)> progress,
                                              CancellationToken token = {});
void DeleteScenario(const std::string& keyValue);
void WipeInternalStore();

} // namespace VrLegacyMigrationService
} // namespace ViviruZI::Application
