#pragma once

#include "Platform/Services/IRemoteSessionCoordinator.h"

#include <memory>

namespace ViviruZI::inline Data {
class IRemoteStreamingProvider;
} // namespace ViviruZI::inline Data

namespace ViviruZI::Platform {

class ClassroomSession;
class CohortEnrolment;
class IAuthService;
class ICohortService;
class IDeviceService;
class ScenarioStreamer;
class StreamStateReporter;
class WakeRecovery;

/// The front of the classroom layer: it routes the events of the device, the sign-in and the streaming kit to the
/// parts that enrol, stream, report and repair.
class RemoteSessionCoordinator final : public IRemoteSessionCoordinator,
                                       public std::enable_shared_from_this<RemoteSessionCoordinator> {
public:
    RemoteSessionCoordinator(std::shared_ptr<IDeviceService> deviceService,
                             std::shared_ptr<ICohortService> cohortService,
                             std::shared_ptr<IRemoteStreamingProvider> provider,
                             std::shared_ptr<IAuthService> authService);

    const std::optional<CohortData>& CurrentCohort() const override;
    bool IsRecording() const override;
    std::string CurrentSessionId() const override;
    std::string CurrentRecordingId() const override;
    void Start() override;
    void Stop() override;
    Task<void> NotifyScenarioStartedAsync(std::string scenarioId, CancellationToken ct = {}) override;
    Task<std::string> NotifyScenarioEndedAsync(CancellationToken ct = {}) override;
    Task<void> NotifyActivityStateAsync(bool active, CancellationToken ct = {}) override;
    void NotifyAppResumed() override;
    void SetPlayerMode(bool enabled) override;
    Task<void> DebugStartStreamAsync(CancellationToken ct = {}) override;
    Task<void> DebugStopStreamAsync(CancellationToken ct = {}) override;

    void Dispose() { Stop(); }

private:
    void Subscribe();

    std::shared_ptr<IDeviceService> _deviceService;
    std::shared_ptr<IAuthService> _authService;
    std::shared_ptr<ClassroomSession> _session;
    std::shared_ptr<WakeRecovery> _wake;
    std::shared_ptr<CohortEnrolment> _enrolment;
    std::shared_ptr<ScenarioStreamer> _streamer;
    std::shared_ptr<StreamStateReporter> _streamReporter;
    /// Empty unless started.
    Subscriptions _subscriptions;
};

} // namespace ViviruZI::Platform
