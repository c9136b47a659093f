/*
 * Keeps a network notice over the Welcome screen and tries to restore the device until it
 * succeeds, another screen opens, or no verification code is left. `IsWatcherNeeded` decides once
 * whether any of this applies. Each round of the loop then either waits or makes one attempt
 * through `TryRestoreAsync`. The notice belongs to the coroutine, so it goes away however the loop
 * ends, cancellation included.
 */
#include "Application/LogCategories.h"
#include "Application/Migration/MigrationRunner.h"
#include "Application/Migration/Overlays/MobileMigrationOverlay.h"
#include "Application/MigrationHooks/MigrationHooks.h"
#include "Application/MigrationHooks/MigrationNotice.h"
#include "Application/Presentation/Navigation/Navigator.h"
#include "Application/Presentation/Navigation/StartupRouter.h"
#include "Core/Async/Waits.h"
#include "Core/Http/NetworkSwitch.h"
#include "Core/Json/EnumTable.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Data/Services/INetworkChecker.h"
#include "Platform/Internal/Guarded.h"
#include "Platform/Services/IAuthService.h"
#include "Platform/Services/IDeviceService.h"
#include "Utils/DeviceDetect.h"

#include <array>

namespace ViviruZI::Application {
namespace {

// Waits after consecutive failed attempts. The index stops at the last entry, so the sixth failure
// and those after it wait 30 s like the fifth.
constexpr std::array BackOff{3s, 6s, 12s, 20s, 30s};

bool IsWatcherNeeded(const MigrationHooks& hooks)
{
    if (!Utils::DeviceDetect::IsiOS())
        return false;
    if (hooks.IsAnonymous) {
        Log::Info(Logs::Migration, "iOS restore watcher: anonymous app — skipping.");
        return false;
    }
    if (!MigrationRunner::MigrationOnlineSyncPending()) {
        Log::Info(Logs::Migration, "iOS restore watcher: no migrated session pending online sync — skipping.");
        return false;
    }
    Log::Info(Logs::Migration, "iOS restore watcher active (migrated session pending online sync) — will surface the "
                               "offline panel while stuck on Welcome.");
    return true;
}

/// True when the device has left Welcome.
Task<bool> TryRestoreAsync(MigrationHooks hooks)
{
    try {
        const auto result = co_await hooks.Client->Device()->CheckAndRestoreAsync();
        // Keeps a restore that finishes after cancellation from changing the screen.
        hooks.Token.ThrowIfCancellationRequested();
        // Not restored, but not final either: the caller looks at the stored code to decide
        // whether to try again.
        if (result.Action == Platform::StartupAction::ShowLogin)
            co_return false;
        ResetToStartupScreen(*hooks.Navigator, result);
        co_return true;
    } catch (const std::exception& error) {
        // Lets cancellation leave the coroutine, and with it the loop. Without this it would be
        // logged and retried as a failed attempt.
        hooks.Token.ThrowIfCancellationRequested();
        Platform::LogFailure(Logs::Plain, fmt::format("iOS shared-device restore attempt failed: {}", error.what()),
                             error);
        co_return false;
    }
}

} // namespace

Task<> RetryDeviceRestoreOnIosIfNeeded(MigrationHooks hooks)
{
    if (!IsWatcherNeeded(hooks))
        co_return;

    // Lives outside the loop so that one panel lasts through all rounds instead of being rebuilt
    // in each.
    std::optional<MigrationNotice> notice;
    // The header advances nothing: `attempt` grows only where a failed attempt backs off. The
    // screen is read again each round, so leaving Welcome in some other way also ends the loop.
    for (size_t attempt = 0; hooks.Navigator->CurrentScreen() == AppScreen::Welcome;) {
        const bool isConnected = hooks.Client->Network()->IsConnected();
        const bool isReachable = !NetworkSwitch::IsOffline();
        // The panel goes up in the first round whatever the network state is, and so also covers
        // the attempts themselves.
        if (!notice) {
            const auto overlay = std::make_shared<MobileMigrationOverlay>();
            overlay->ShowNetworkRequired();
            notice.emplace(*hooks.Menu, overlay);
            Log::Info(Logs::Migration, "iOS: offline panel shown (connected={}, reachable={}).", BoolText(isConnected),
                      BoolText(isReachable));
        }

        if (!isConnected || !isReachable) {
            // A lost connection starts the back-off afresh: the first failure after it returns
            // waits 3 s again.
            attempt = 0;
            co_await Delay(1s, hooks.Token);
        } else if (hooks.Navigator->IsNavigating()) {
            // Makes no attempt during a navigation, since a restore would reset the screen in the
            // middle of it. The loop condition then sees where the navigation led.
            co_await Delay(500ms, hooks.Token);
        } else if (co_await TryRestoreAsync(hooks)) {
            co_return;
        } else if (hooks.Client->Auth()->HasStoredVerificationCode()) {
            co_await Delay(BackOff[std::min(attempt++, BackOff.size() - 1)], hooks.Token);
        } else {
            // Without a code there is nothing left to retry with. Clearing the flag also makes
            // `IsWatcherNeeded` return false from now on, so the panel does not come back at the
            // next start.
            MigrationRunner::ClearMigrationOnlineSyncPending();
            Log::Info(Logs::Migration, "iOS: no verificationCode after online restore (login needed / definitively "
                                       "deregistered) — clearing pending flag, dismissing panel, showing login.");
            break;
        }
    }
    Log::Info(Logs::Migration, "iOS restore watcher loop ended (CurrentScreen={}).", hooks.Navigator->CurrentScreen());
}

} // namespace ViviruZI::Application
