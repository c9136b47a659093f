#include "Platform/Classroom/RemoteSessionCoordinator.h"

#include "Core/Required.h"
#include "Core/Text/Numbers.h"
#include "Data/Remote/RemoteEventNames.h"
#include "Platform/Classroom/Coordination/CohortEnrolment.h"
#include "Platform/Classroom/Coordination/ScenarioStreamer.h"
#include "Platform/Classroom/Coordination/StreamStateReporter.h"
#include "Platform/Classroom/Coordination/WakeRecovery.h"
#include "Platform/LogCategories.h"
#include "Platform/Services/IAuthService.h"
#include "Platform/Services/IDeviceService.h"

namespace ViviruZI::Platform {
namespace {

std::optional<CohortData> CohortOf(const std::optional<CohortDeviceData>& membership)
{
    return membership ? membership->Cohort : std::nullopt;
}

} // namespace

RemoteSessionCoordinator::RemoteSessionCoordinator(std::shared_ptr<IDeviceService> deviceService,
                                                   std::shared_ptr<ICohortService> cohortService,
                                                   std::shared_ptr<IRemoteStreamingProvider> provider,
                                                   std::shared_ptr<IAuthService> authService)
    : _deviceService(Required(std::move(deviceService), "deviceService")),
      _authService(Required(std::move(authService), "authService")),
      _session(std::make_shared<ClassroomSession>(Required(std::move(cohortService), "cohortService"),
                                                  Required(std::move(provider), "provider"))),
      _wake(std::make_shared<WakeRecovery>(_session)),
      _enrolment(std::make_shared<CohortEnrolment>(_session, _wake)),
      _streamer(std::make_shared<ScenarioStreamer>(_session, _enrolment, _wake)),
      _streamReporter(std::make_shared<StreamStateReporter>(_session))
{
}

const std::optional<CohortData>& RemoteSessionCoordinator::CurrentCohort() const
{
    return _session->CurrentCohort;
}

bool RemoteSessionCoordinator::IsRecording() const
{
    return _session->Provider->IsRecording();
}

std::string RemoteSessionCoordinator::CurrentSessionId() const
{
    return _session->Provider->CurrentSessionId();
}

std::string RemoteSessionCoordinator::CurrentRecordingId() const
{
    const std::string live = _session->Provider->CurrentRecordingId();
    return live.empty() ? _session->PreviousRecordingId : live;
}

void RemoteSessionCoordinator::Start()
{
    if (!_subscriptions.IsEmpty())
        return;
    Subscribe();
    Log::Info(Logs::Coordinator, "started — provider={}", _session->ProviderName());

    const auto& device = _deviceService->CurrentDevice();
    if (const auto cohort = device ? CohortOf(device->ActiveCohortDevice) : std::nullopt) {
        Log::Info(Logs::Coordinator, "cohort already present at start — kicking off enrolment for '{}' ({})",
                  cohort->Name, cohort->Uuid);
        _enrolment->OnCohortChanged(cohort);
    } else {
        Log::Info(Logs::Coordinator, "no cohort at start, waiting for DeviceService.CohortChanged");
    }
}

void RemoteSessionCoordinator::Stop()
{
    if (_subscriptions.IsEmpty())
        return;
    _subscriptions.Clear();
    _session->ScenarioActive = false;
    _enrolment->Stop();
    Log::Debug(Logs::Coordinator, "stopped");
}

Task<void> RemoteSessionCoordinator::NotifyScenarioStartedAsync(std::string scenarioId, CancellationToken ct)
{
    return _streamer->StartRun(std::move(scenarioId), ct);
}

Task<std::string> RemoteSessionCoordinator::NotifyScenarioEndedAsync(CancellationToken ct)
{
    return _streamer->EndRun(ct);
}

Task<void> RemoteSessionCoordinator::NotifyActivityStateAsync(bool active, CancellationToken ct)
{
    if (!IsCohortActive())
        co_return;
    _session->Trail.Diag(fmt::format("{}-activity gate(session={}) [{}]", active ? "RESUME" : "PAUSE",
                                     _session->HasKitSession() ? "ok" : "EMPTY",
                                     _session->Provider->DiagnosticSnapshot()));
    if (!_session->HasKitSession()) {
        _session->Trail.Diag("activity REJECTED by gate");
        co_return;
    }
    if (std::exchange(_session->LastActive, active) == active)
        co_return;

    const char* state = active ? "active" : "idle";
    try {
        const JsonValue payload = JsonObject{{"state", state}};
        co_await _session->Provider->SendCustomEventAsync(std::string(RemoteEventNames::ActivityState), payload.Dump(),
                                                          ct);
        Log::Info(Logs::Coordinator, "ActivityState → {}", state);
    } catch (const std::exception& error) {
        Log::Error(Logs::Coordinator, "failed to send ActivityState");
        Log::Exception(Logs::Plain, error);
    }
}

void RemoteSessionCoordinator::NotifyAppResumed()
{
    _wake->NotifyAppResumed();
}

void RemoteSessionCoordinator::SetPlayerMode(bool enabled)
{
    try {
        _session->Provider->SetPlayerMode(enabled);
    } catch (const std::exception& error) {
        Log::Error(Logs::Coordinator, "{}", fmt::format("SetPlayerMode({}) failed", BoolText(enabled)));
        Log::Exception(Logs::Plain, error);
    }
}

Task<void> RemoteSessionCoordinator::DebugStartStreamAsync(CancellationToken ct)
{
    if (!IsCohortActive()) {
        Log::Warning(Logs::Coordinator, "DebugStartStream ignored — not in cohort");
        co_return;
    }
    try {
        co_await _session->Provider->StartStreamingAsync(ct);
        Log::Info(Logs::Coordinator, "DebugStartStream — streaming on");
    } catch (const std::exception& error) {
        Log::Error(Logs::Coordinator, "DebugStartStream failed");
        Log::Exception(Logs::Plain, error);
    }
}

Task<void> RemoteSessionCoordinator::DebugStopStreamAsync(CancellationToken ct)
{
    if (!IsCohortActive()) {
        Log::Warning(Logs::Coordinator, "DebugStopStream ignored — not in cohort");
        co_return;
    }
    try {
        if (_session->Provider->IsStreaming())
            co_await _session->Provider->StopStreamingAsync(ct);
        Log::Info(Logs::Coordinator, "DebugStopStream — streaming off");
    } catch (const std::exception& error) {
        Log::Error(Logs::Coordinator, "DebugStopStream failed");
        Log::Exception(Logs::Plain, error);
    }
}

void RemoteSessionCoordinator::Subscribe()
{
    const IRemoteStreamingProvider& provider = *_session->Provider;
    _subscriptions += _deviceService->CohortChanged.Subscribe(
        [this](const auto&, const auto& current) { _enrolment->OnCohortChanged(CohortOf(current)); });
    _subscriptions +=
        provider.CommandReceived.Subscribe([this](const RemoteCommand& command) { CommandReceived.Raise(command); });
    _subscriptions += provider.StateChanged.Subscribe([this](NetState state) { SessionStateChanged.Raise(state); });
    _subscriptions += provider.StreamRecoveryCompleted.Subscribe(
        [this](bool succeeded) { _wake->OnProviderStreamRecoveryCompleted(succeeded); });
    _subscriptions += provider.StreamingStateChanged.Subscribe([this](bool streaming, const std::string& id) {
        _streamReporter->OnProviderStreamingStateChanged(streaming, id);
    });
    _subscriptions +=
        provider.DiagnosticEvent.Subscribe([this](const std::string& milestone) { _session->Trail.Diag(milestone); });
    _subscriptions +=
        _authService->UserContextChanged.Subscribe([this](bool hasUser) { _enrolment->OnUserContextChanged(hasUser); });
}

} // namespace ViviruZI::Platform
