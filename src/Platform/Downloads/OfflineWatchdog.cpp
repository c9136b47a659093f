#include "Platform/Downloads/OfflineWatchdog.h"

#include "Core/Async/Waits.h"

namespace ViviruZI::Platform {
namespace {

constexpr auto CheckInterval = 2s;
constexpr auto MaxOffline = 30s;
constexpr auto RecoveryGrace = 15s;

/// Ends with the reason to give up.
Task<std::string> WaitForLossAsync(std::shared_ptr<INetworkChecker> network, std::shared_ptr<DownloadQueueItem> item,
                                   CancellationToken token)
{
    float highestProgress = item->Progress;
    bool wasOffline = false;
    auto offline = 0s;
    auto withoutRecovery = 0s;

    while (offline < MaxOffline && withoutRecovery < RecoveryGrace) {
        co_await Delay(CheckInterval, token);
        const bool hasGrown = item->Progress > highestProgress;
        highestProgress = std::max(highestProgress, item->Progress);

        const bool isOnline = network->IsConnected();
        wasOffline = !isOnline || (wasOffline && !hasGrown);
        offline = isOnline ? 0s : offline + CheckInterval;
        withoutRecovery = isOnline && wasOffline ? withoutRecovery + CheckInterval : 0s;
    }
    co_return offline >= MaxOffline ? fmt::format("offline {}s", offline.count())
                                    : fmt::format("no recovery {}s after reconnect", withoutRecovery.count());
}

} // namespace

Task<> MonitorOfflineAsync(std::shared_ptr<const DownloadContext> context, std::shared_ptr<DownloadQueueItem> item,
                           CancellationToken token)
{
    try {
        const auto reason = co_await WaitForLossAsync(context->Network, item, token);
        context->Logger->LogWarning("Download interrupted ({}): {}", reason, item->Key.Value);
        item->OfflineInterrupted = true;
        item->Cts.Cancel();
        context->Downloader->CancelDownload(item->Key.Value);
    } catch (const OperationCanceled&) {
    } catch (const std::exception& error) {
        context->Logger->LogWarning("Recovery monitor error for {}: {}", item->Key.Value, error.what());
    }
}

} // namespace ViviruZI::Platform
