#pragma once

#include "Platform/Services/ICohortService.h"
#include "Platform/Services/IContentService.h"
#include "Platform/Services/IDeviceService.h"
#include "Platform/Services/IDownloadService.h"

#include <memory>
#include <set>

namespace ViviruZI::Platform {

/// Tells the trainer's dashboard, while the device is in a cohort, how every scenario of the catalogue stands on this
/// device: in a steady pulse, and at once after a change of the catalogue or the end of a download.
class ScenarioStatusReporter : public std::enable_shared_from_this<ScenarioStatusReporter> {
public:
    ScenarioStatusReporter(std::shared_ptr<IDeviceService> deviceService, std::shared_ptr<ICohortService> cohortService,
                           std::shared_ptr<IContentService> contentService,
                           std::shared_ptr<IDownloadService> downloadService);

    void Start();
    void Stop();
    /// The same as `Stop`, which is what the platform client calls when the remote side ends.
    void Dispose() { Stop(); }

private:
    bool IsCohortActive() const;
    void OnDownloadStateChanged(const DownloadQueueEvent& change);
    Task<> LoopAsync(CancellationToken token);
    /// Whether a report was handed over; what the platform makes of it does not matter to the pulse.
    Task<bool> EmitOnceAsync();
    JsonValue BuildPayload(const std::vector<ScenarioWithStatus>& scenarios) const;

    std::shared_ptr<IDeviceService> _deviceService;
    std::shared_ptr<ICohortService> _cohortService;
    std::shared_ptr<IContentService> _contentService;
    std::shared_ptr<IDownloadService> _downloadService;

    bool _started = false;
    CancellationTokenSource _loopCts;
    Subscriptions _subscriptions;
    /// The keys whose latest download failed. Nothing else remembers: such an item has left the queue.
    std::set<std::string> _failed;
};

} // namespace ViviruZI::Platform
