#pragma once

#include "Application/Migration/Movers/ScenarioMoveResult.h"
#include "Core/Async/Task.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ViviruZI::Application {

class MigrationOverlay;

/// Carries an older version's data from the internal files folder to the data root. It converts nothing.
namespace LegacyVRDataMover {

constexpr const char* MarkerKey = "ViviruZI_LegacyVRMigrationDone";
constexpr const char* LightMarkerKey = "ViviruZI_VRLightMigrationDone";

// The light move, on every kind of device: credentials, queued results and highscores. It stays applicable until the
// marker says that the moved session was confirmed online.
bool IsLightMigrationApplicable();
Task<> MoveLightDataAsync(CancellationToken token = {});
void SaveLightMarker();

// One scenario at a time, by folder name. What cannot be listed, measured or deleted is logged, not thrown.
std::vector<std::string> EnumerateInternalScenarioFolders();
Task<ScenarioMoveResult> MoveScenarioAsync(std::string folderName, std::function<void(float)> progress,
                                           CancellationToken token = {});
int64_t GetInternalScenariosSize();
int64_t GetInternalScenarioSize(const std::string& folderName);
void DeleteInternalScenario(const std::string& folderName);
void DeleteInternalScenarios();

// The full move: everything at once, behind the overlay.
bool IsApplicable();
/// True when the application may go on.
Task<bool> RunAsync(std::shared_ptr<MigrationOverlay> overlay);

} // namespace LegacyVRDataMover
} // namespace ViviruZI::Application
