#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Data/Account/DeviceData.h"
#include "Data/Remote/NetState.h"
#include "Data/Remote/RemoteCommand.h"

#include <optional>
#include <string>

namespace ViviruZI::Platform {

/// Turns membership of a trainer's cohort into a live session in which every run is streamed, and recorded when the
/// cohort asks for that. No operation fails: problems end as log lines. An absent id is an empty text.
class IRemoteSessionCoordinator {
public:
    virtual ~IRemoteSessionCoordinator() = default;

    Event<const RemoteCommand&> CommandReceived;
    Event<NetState> SessionStateChanged;

    bool IsCohortActive() const { return CurrentCohort().has_value(); }
    virtual const std::optional<CohortData>& CurrentCohort() const = 0;
    virtual bool IsRecording() const = 0;
    virtual std::string CurrentSessionId() const = 0;
    /// The recording of the current run, also after that run has ended.
    virtual std::string CurrentRecordingId() const = 0;

    virtual void Start() = 0;
    virtual void Stop() = 0;

    virtual Task<void> NotifyScenarioStartedAsync(std::string scenarioId, CancellationToken ct = {}) = 0;
    /// Gives the id of the run's recording.
    virtual Task<std::string> NotifyScenarioEndedAsync(CancellationToken ct = {}) = 0;
    /// Tells the trainer whether the application is in the foreground.
    virtual Task<void> NotifyActivityStateAsync(bool active, CancellationToken ct = {}) = 0;
    /// Repairs the session and the stream, which may not have survived the device's sleep.
    virtual void NotifyAppResumed() = 0;
    virtual void SetPlayerMode(bool enabled) = 0;

    virtual Task<void> DebugStartStreamAsync(CancellationToken ct = {}) = 0;
    virtual Task<void> DebugStopStreamAsync(CancellationToken ct = {}) = 0;
};

} // namespace ViviruZI::Platform
