/*
 * Starts the light move and the iOS restore watcher as two independent tasks and returns without
 * waiting for either. `RunLightMoveSafe` wraps the move because no caller awaits the task, so an
 * error has to be logged inside it.
 */
#include "Application/MigrationHooks/MigrationHooks.h"

#include "Application/LogCategories.h"
#include "Application/Migration/Movers/LegacyVRDataMover.h"
#include "Core/Json/EnumTable.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Platform/Internal/Guarded.h"
#include "Utils/DeviceDetect.h"

namespace ViviruZI::Application {
namespace {

namespace DeviceDetect = Utils::DeviceDetect;

Task<> RunLightMoveSafe(MigrationHooks hooks)
{
    const bool isVR = DeviceDetect::IsVR();
    try {
        Log::Info(Logs::Migration, "ShowMigrationPopupIfNeededAsync entered: DeviceDetect.Type={}, IsVR={}",
                  DeviceDetect::Type(), BoolText(isVR));
        const bool isApplicable = LegacyVRDataMover::IsLightMigrationApplicable();
        if (isVR)
            Log::Info(Logs::Migration, "LegacyVRDataMover.IsLightMigrationApplicable()={}", BoolText(isApplicable));
        else
            Log::Info(Logs::Migration, "aborting — DeviceDetect.IsVR()=false.");

        // This check alone decides whether the move runs; the device type only selects the wording
        // of the log.
        if (isApplicable)
            co_await MoveLightDataAndRestoreAsync(hooks);
    } catch (const std::exception& error) {
        // Rethrows when the hooks were cancelled, so that an intended end is not logged as a
        // failure.
        hooks.Token.ThrowIfCancellationRequested();
        Platform::LogFailure(Logs::Migration,
                             fmt::format("{} threw (would have been swallowed by fire-and-forget).",
                                         isVR ? "ShowMigrationPopupIfNeededAsync" : "ShowMobileMigrationIfNeededAsync"),
                             error);
    }
}

} // namespace

void MigrationHooks::Start() const
{
    Log::Info(Logs::Migration, "kicking off ShowMigrationPopupIfNeededAsync (fire-and-forget)");
    // Each coroutine takes the hooks by value and so works on its own copy. It may outlive the
    // object on which `Start` was called.
    RunLightMoveSafe(*this).Forget();
    RetryDeviceRestoreOnIosIfNeeded(*this).Forget();
}

} // namespace ViviruZI::Application
