#pragma once

#include "Core/Json/JsonValue.h"
#include "Platform/Services/ICohortService.h"
#include "Platform/Services/IDeviceService.h"
#include "Platform/Services/IEventService.h"

#include <memory>

namespace ViviruZI::Platform {

/// Shows the running attempt live on the classroom dashboard. Each report carries all of the attempt's events, so one
/// that gets lost is made up for by the next. One report is on its way at a time, and the newest list follows it, so
/// that an older list never arrives last.
class AttemptStateReporter : public std::enable_shared_from_this<AttemptStateReporter> {
public:
    AttemptStateReporter(std::shared_ptr<ICohortService> cohortService, std::shared_ptr<IDeviceService> deviceService,
                         std::shared_ptr<IEventService> eventService);

    void Start();
    void Stop();
    /// The same as `Stop`, which is what the platform client calls when the remote side ends.
    void Dispose() { Stop(); }

    bool IsCohortActive() const;

private:
    void OnEventRecorded(const EventInputData& ev);
    Task<> ReportAsync();

    std::shared_ptr<ICohortService> _cohortService;
    std::shared_ptr<IDeviceService> _deviceService;
    std::shared_ptr<IEventService> _eventService;
    JsonArray _events;
    bool _reporting = false;
    /// The events changed after the report on its way was made.
    bool _changedMeanwhile = false;
    Subscription _recording;
};

} // namespace ViviruZI::Platform
