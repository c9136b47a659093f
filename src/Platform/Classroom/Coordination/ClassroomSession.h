#pragma once

#include "Core/Log.h"
#include "Data/Account/DeviceData.h"
#include "Data/Remote/IRemoteStreamingProvider.h"
#include "Platform/Classroom/Coordination/DiagnosticTrail.h"
#include "Platform/Services/ICohortService.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ViviruZI::Platform {

/// What the parts of the coordinator share: the state of the classroom session, and the steps that several take.
class ClassroomSession : public std::enable_shared_from_this<ClassroomSession> {
public:
    static constexpr auto PipelinePollInterval = 250ms;
    static constexpr auto PipelineSettleTimeout = 6s;

    ClassroomSession(std::shared_ptr<ICohortService> cohorts, std::shared_ptr<IRemoteStreamingProvider> provider);

    const std::shared_ptr<ICohortService> Cohorts;
    const std::shared_ptr<IRemoteStreamingProvider> Provider;
    DiagnosticTrail Trail;

    /// The cohort whose session is live.
    std::optional<CohortData> CurrentCohort;
    /// A run in that cohort is between its start and its end.
    bool ScenarioActive = false;
    /// The recording that was started for the latest run.
    std::string PreviousRecordingId;
    /// Whether the trainer was last told that the application is in the foreground.
    std::optional<bool> LastActive;

    bool HasKitSession() const { return !Provider->CurrentSessionId().empty(); }
    bool CohortRecords() const { return CurrentCohort && CurrentCohort->RecordingEnabled; }
    std::string ProviderName() const;

    /// Opens a session of the kit and tells the platform its id. The id is empty, with the reason logged, when there
    /// is no session.
    Task<std::string> OpenProviderSessionAsync(CohortData cohort, CancellationToken ct);

    /// Stops a recording whose id nobody needs.
    Task<void> StopRecordingForGood();

    /// The kit's flags have no events, so they are polled. False when the limit passed first.
    static Task<bool> WaitFor(std::function<bool()> condition, Duration limit, CancellationToken ct);
    Task<bool> WaitForPipelineSettledAsync(CancellationToken ct) const;

    /// Takes a step whose failure does not stop what follows: it is logged after `warning`, unless `ct` has fired.
    Task<void> Attempt(std::function<Task<void>()> step, std::string warning, CancellationToken ct);
};

/// An id as the log shows it.
inline std::string IdOr(const std::string& id, const char* absent = "(none)")
{
    return id.empty() ? absent : id;
}

/// A session's id as the log shows it: cut short, since whoever holds it can join the session.
inline std::string SessionIdOr(const std::string& id, const char* absent)
{
    return id.empty() ? absent : Log::ShortId(id);
}

} // namespace ViviruZI::Platform
