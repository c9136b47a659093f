/*
 * Holds start-up back until the external storage answers, then makes its folder the data root.
 * ResolveAsync returns at once in the usual case; otherwise it polls without a limit and raises
 * the flag behind IsWaiting once the wait is long enough to mention. A launch intent extra can
 * imitate a slow mount.
 */
#include "Application/Bootstrap/StorageGate.h"

#include "Application/LogCategories.h"
#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "Engine/Device/Device.h"
#include "Utils/AppStorage.h"

namespace ViviruZI::Application {
namespace {

constexpr auto NoticeAfter = 2s;
constexpr auto PollInterval = 1s;
/// A switch for testers: the number of seconds for which the storage pretends to be away.
constexpr const char* SimulateIntentExtra = "storagewait";

Engine::AndroidServices& Android()
{
    return Engine::Device::Current().Android();
}

// A missing or unreadable extra gives zero, which means no simulation.
std::chrono::seconds ReadSimulatedWait()
{
    try {
        return std::chrono::seconds(Android().Activity->LaunchIntentExtra(SimulateIntentExtra).value_or(0));
    } catch (const std::exception& error) {
        Log::Warning(Logs::Storage, "could not read the launch intent: {}", error.what());
        return 0s;
    }
}

} // namespace

Task<> StorageGate::ResolveAsync(CancellationToken token)
{
    const auto simulatedWait = ReadSimulatedWait();
    if (simulatedWait > 0s) {
        Log::Warning(Logs::Storage,
                     "SIMULATED internal fallback (intent extra '{}'): the external storage answers after {}s",
                     SimulateIntentExtra, simulatedWait.count());
    } else if (const auto folder = TryGetExternalFilesDir()) {
        Utils::AppStorage::SetRoot(*folder);
        co_return;
    } else {
        Log::Error(Logs::Storage,
                   "persistentDataPath is the internal fallback '{}': waiting for the external storage "
                   "before touching any data",
                   Android().Storage->FilesDir().string());
    }

    // The delay stands in the loop's step, so the first try is immediate and later ones follow a
    // second apart. The token is passed to that delay, the only place where the wait can be
    // cancelled.
    for (const auto start = Clock::Now();; co_await Delay(PollInterval, token)) {
        const auto elapsed = Clock::Now() - start;
        // With a simulated wait of 5, the storage is not even asked during the first five seconds,
        // and the notice shows from about the second one on.
        const auto folder = elapsed >= simulatedWait ? TryGetExternalFilesDir() : std::nullopt;
        // Also clears the flag in the round that finds the folder.
        _isWaiting = !folder && elapsed >= NoticeAfter;
        if (folder) {
            Utils::AppStorage::SetRoot(*folder);
            Log::Warning(Logs::Storage, "external storage available after {:.1f}s: using '{}'", ToSeconds(elapsed),
                         folder->string());
            co_return;
        }
    }
}

// An exception counts as "not there yet", so polling goes on. Only the first is logged, or the log
// would gain a line every second.
std::optional<std::filesystem::path> StorageGate::TryGetExternalFilesDir()
{
    try {
        return Android().Storage->ExternalFilesDir();
    } catch (const std::exception& error) {
        if (!std::exchange(_hasLoggedFailure, true))
            Log::Warning(Logs::Storage, "getExternalFilesDir failed: {}", error.what());
        return std::nullopt;
    }
}

} // namespace ViviruZI::Application
