/*
 * Polls the network state and the item's progress at a fixed interval, and interrupts the download
 * once the device has been offline too long or progress has not resumed after a reconnect. The
 * waiting loop only produces a reason; the function that calls it marks the item, cancels its
 * token and then stops the downloader. When the watch itself is cancelled, it ends silently and
 * leaves the download alone.
 */
#include "Platform/Downloads/OfflineWatchdog.h"

#include "BackgroundDownloader/DownloadRules.h"
#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {
namespace {

using BackgroundDownloader::DownloadRules::MaxOffline;
using BackgroundDownloader::DownloadRules::RecoveryGrace;
// Both durations below grow by this amount per pass, so they count checks and not measured time.
constexpr auto CheckInterval = BackgroundDownloader::DownloadRules::OfflineCheckInterval;

/// Ends with the reason to give up.
Task<std::string> WaitForLossAsync(std::shared_ptr<INetworkChecker> network, std::shared_ptr<DownloadQueueItem> item,
                                   CancellationToken token)
{
    float highestProgress = item->Progress;
    bool wasOffline = false;
    Duration offline{};
    Duration withoutRecovery{};

    while (offline < MaxOffline && withoutRecovery < RecoveryGrace) {
        co_await Delay(CheckInterval, token);
        const bool hasGrown = item->Progress > highestProgress;
        highestProgress = std::max(highestProgress, item->Progress);

        const bool isOnline = network->IsConnected();
        // Stays set after a reconnect until progress passes its highest value so far. Offline,
        // online without growth, online with growth gives true, true, false.
        wasOffline = !isOnline || (wasOffline && !hasGrown);
        offline = isOnline ? Duration{} : offline + CheckInterval;
        // Counts only online checks that still wait for growth: the same three checks give zero,
        // one interval, zero. Going offline again also starts it over.
        withoutRecovery = isOnline && wasOffline ? withoutRecovery + CheckInterval : Duration{};
    }
    const auto seconds = [](Duration duration) {
        return std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    };
    co_return offline >= MaxOffline ? fmt::format("offline {}s", seconds(offline))
                                    : fmt::format("no recovery {}s after reconnect", seconds(withoutRecovery));
}

} // namespace

Task<> MonitorOfflineAsync(std::shared_ptr<const DownloadContext> context, std::shared_ptr<DownloadQueueItem> item,
                           CancellationToken token)
{
    try {
        const auto reason = co_await WaitForLossAsync(context->Network, item, token);
        Log::Warning(Logs::Plain, "Download interrupted ({}): {}", reason, item->Key.Value);
        // Set before the token is cancelled, so that code reacting to the cancellation already
        // finds the flag.
        item->OfflineInterrupted = true;
        item->Cts.Cancel();
        context->Downloader->CancelDownload(item->Key.Value);
    } catch (const OperationCanceled&) {
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "Recovery monitor error for {}: {}", item->Key.Value, error.what());
    }
}

} // namespace ViviruZI::Platform
