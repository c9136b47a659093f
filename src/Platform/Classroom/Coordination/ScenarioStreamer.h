#pragma once

#include "Platform/Classroom/Coordination/ClassroomSession.h"

#include <cstdint>

namespace ViviruZI::Platform {

class CohortEnrolment;
class WakeRecovery;

/// Streams each run from its start to its end, and nothing else. Starting takes seconds, in which the run may end
/// and the next may begin, so every step first asks whether its run is still the current one.
class ScenarioStreamer : public std::enable_shared_from_this<ScenarioStreamer> {
public:
    ScenarioStreamer(std::shared_ptr<ClassroomSession> session, std::shared_ptr<CohortEnrolment> enrolment,
                     std::shared_ptr<WakeRecovery> wake);

    Task<void> StartRun(std::string scenarioId, CancellationToken ct);
    /// Gives the id of the run's recording.
    Task<std::string> EndRun(CancellationToken ct);

private:
    using Run = std::uint64_t;

    bool IsCurrent(Run run) const { return _session->ScenarioActive && _session->CurrentCohort && run == _latestRun; }
    Task<void> StreamAndRecord(Run run, std::string scenarioId, CancellationToken ct);
    Task<void> StartStreamingWithRecoveryAsync(Run run, CancellationToken ct);
    Task<void> ReopenSession(CancellationToken ct);
    Task<void> StopWhatOutlivedItsRun();
    Task<std::string> StopRecordingAndStream(std::string startedRecordingId, CancellationToken ct);
    Task<std::string> StopRecording(CancellationToken ct);

    std::shared_ptr<ClassroomSession> _session;
    std::shared_ptr<CohortEnrolment> _enrolment;
    std::shared_ptr<WakeRecovery> _wake;
    Run _latestRun = 0;
    Task<std::string> _ending;
};

} // namespace ViviruZI::Platform
