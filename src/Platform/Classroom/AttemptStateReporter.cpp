#include "Platform/Classroom/AttemptStateReporter.h"

#include "Core/Json/Json.h"
#include "Core/Log.h"
#include "Core/Required.h"
#include "Core/ScopeExit.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

AttemptStateReporter::AttemptStateReporter(std::shared_ptr<ICohortService> cohortService,
                                           std::shared_ptr<IDeviceService> deviceService,
                                           std::shared_ptr<IEventService> eventService)
    : _cohortService(Required(std::move(cohortService), "cohortService")),
      _deviceService(Required(std::move(deviceService), "deviceService")),
      _eventService(Required(std::move(eventService), "eventService"))
{
}

void AttemptStateReporter::Start()
{
    if (_recording)
        return;
    _recording = _eventService->EventRecorded.Subscribe([this](const EventInputData& ev) { OnEventRecorded(ev); });
    Log::Info(Logs::AttemptStateReporter, "started");
}

void AttemptStateReporter::Stop()
{
    if (!_recording)
        return;
    _recording.Reset();
    _events.clear();
    Log::Info(Logs::AttemptStateReporter, "stopped");
}

bool AttemptStateReporter::IsCohortActive() const
{
    const auto& device = _deviceService->CurrentDevice();
    return device && device->ActiveCohortDevice;
}

void AttemptStateReporter::OnEventRecorded(const EventInputData& ev)
{
    if (ev.Kind == EventKind::Start)
        _events.clear();
    _events.push_back(Json::ToValue(ev));
    if (!IsCohortActive())
        return;
    if (_reporting)
        _changedMeanwhile = true;
    else
        ReportAsync().Forget();
}

Task<> AttemptStateReporter::ReportAsync()
{
    _reporting = true;
    const ScopeExit done([this] { _reporting = false; });
    do {
        _changedMeanwhile = false;
        co_await _cohortService->UpdateAttemptStateAsync(_events);
    } while (_changedMeanwhile && _recording && IsCohortActive());
}

} // namespace ViviruZI::Platform
