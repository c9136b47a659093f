/*
 * Brings over the light data, then repeats an online restore until the platform has answered.
 * `EnsureLightDataMovedAsync` runs once and prepares the files and the session, and
 * `TryRestoreReachedContentAsync` makes one attempt per round. Input to the menu is blocked
 * throughout, and a waiting notice joins it after the first round without success. The marker is
 * saved only once a restore has succeeded.
 */
#include "Application/LogCategories.h"
#include "Application/Migration/MigrationRunner.h"
#include "Application/Migration/Movers/LegacyVRDataMover.h"
#include "Application/Migration/Overlays/MigrationOverlay.h"
#include "Application/Migration/Overlays/MobileMigrationOverlay.h"
#include "Application/MigrationHooks/MigrationHooks.h"
#include "Application/MigrationHooks/MigrationNotice.h"
#include "Application/Presentation/Navigation/Navigator.h"
#include "Application/Presentation/Navigation/StartupRouter.h"
#include "Application/Presentation/Services/LocalHighscoreHandler.h"
#include "Application/Presentation/Shell/MenuSurface.h"
#include "Core/Async/Waits.h"
#include "Core/Http/NetworkSwitch.h"
#include "Core/Log.h"
#include "Data/Services/INetworkChecker.h"
#include "Platform/Internal/Guarded.h"
#include "Platform/Services/IAuthService.h"
#include "Platform/Services/IDeviceService.h"
#include "Utils/DeviceDetect.h"

namespace ViviruZI::Application {
namespace {

using Platform::LogFailure;

constexpr auto RetryInterval = 1s;

// The order matters: the migrations work on the moved files, and the high scores and the session
// are reloaded from the result. A failed move ends the hook through its exception, whereas a
// failed migration or session reload is logged and the rest goes on.
Task<> EnsureLightDataMovedAsync(MigrationHooks hooks)
{
    co_await LegacyVRDataMover::MoveLightDataAsync();
    try {
        // The startup run of the migrations came before this data was here. The version is dropped
        // so that they run again for what was just moved.
        MigrationRunner::ForgetVersion();
        co_await MigrationRunner::RunPendingMigrations(hooks.Adapters);
    } catch (const std::exception& error) {
        LogFailure(Logs::Migration, "MigrationRunner.RunPendingMigrations threw.", error);
    }
    // Outside the try block, so the scores are reloaded even after a migration has thrown.
    LocalHighscoreHandler::Reload();

    hooks.Token.ThrowIfCancellationRequested();
    try {
        co_await hooks.Client->ReloadSessionAsync();
    } catch (const std::exception& error) {
        LogFailure(Logs::Migration, "PlatformClient.ReloadSessionAsync threw.", error);
    }
}

/// True when the platform has given its verdict, and the screen that follows from it is open.
Task<bool> TryRestoreReachedContentAsync(MigrationHooks hooks)
{
    try {
        // Serves the anonymous case, where signing in gives no startup result and success leads
        // straight to the content. Otherwise the device check replaces it.
        Platform::DeviceStartupResult result{.Action = Platform::StartupAction::ShowContent};
        if (hooks.IsAnonymous) {
            const auto signIn = co_await hooks.Client->Auth()->AuthenticateWithAppCredentialAsync(hooks.Token);
            if (!signIn.IsSuccess)
                co_return false;
        } else {
            result = co_await hooks.Client->Device()->CheckAndRestoreAsync(hooks.Token);
            // Being sent to the login counts as a verdict only while connected. Offline it may
            // come from the missing network alone, so the attempt is repeated.
            if (result.Action == Platform::StartupAction::ShowLogin && !hooks.Client->Network()->IsConnected())
                co_return false;
        }
        hooks.Token.ThrowIfCancellationRequested();
        ResetToStartupScreen(*hooks.Navigator, result);
        co_return true;
    } catch (const std::exception& error) {
        // Lets cancellation through to end the loop; other errors count as a failed attempt.
        hooks.Token.ThrowIfCancellationRequested();
        LogFailure(Logs::Migration, fmt::format("restore attempt failed (will retry): {}", error.what()), error);
        co_return false;
    }
}

std::shared_ptr<MigrationCards> OfflineWaitingOverlay()
{
    std::shared_ptr<MigrationCards> overlay;
    if (Utils::DeviceDetect::IsVR())
        overlay = std::make_shared<MigrationOverlay>();
    else
        overlay = std::make_shared<MobileMigrationOverlay>();
    overlay->ShowOfflineWaiting();
    return overlay;
}

} // namespace

Task<> MoveLightDataAndRestoreAsync(MigrationHooks hooks)
{
    // Held by a local of the coroutine, so that it stays through the move and all the waiting. The
    // notice is declared later and is therefore destroyed first.
    const Toolkit::Owned<> blocker(AddInputBlocker(hooks.Menu->Root(), "vr-migration-input-blocker"));
    Log::Info(Logs::Migration, "input blocker added on main panel root");
    co_await EnsureLightDataMovedAsync(hooks);

    std::optional<MigrationNotice> notice;
    while (LegacyVRDataMover::IsLightMigrationApplicable()) {
        hooks.Token.ThrowIfCancellationRequested();
        // The left side is tested first, so no attempt is made while the switch says offline.
        if (!NetworkSwitch::IsOffline() && co_await TryRestoreReachedContentAsync(hooks)) {
            // Saved after the restore and not after the move, so a launch that ends while still
            // waiting leaves no marker behind.
            LegacyVRDataMover::SaveLightMarker();
            break;
        }
        // Created after the first round without success, so a restore that works at once shows no
        // notice. Later rounds keep the same one.
        if (!notice)
            notice.emplace(*hooks.Menu, OfflineWaitingOverlay());
        co_await Delay(RetryInterval, hooks.Token);
    }
}

} // namespace ViviruZI::Application
