#pragma once

#include "Platform/Classroom/Coordination/ClassroomSession.h"

namespace ViviruZI::Platform {

class WakeRecovery;

/// Opens the kit's session when the device joins a cohort, and closes it when the device leaves.
class CohortEnrolment : public std::enable_shared_from_this<CohortEnrolment> {
public:
    CohortEnrolment(std::shared_ptr<ClassroomSession> session, std::shared_ptr<WakeRecovery> wake);

    void OnCohortChanged(const std::optional<CohortData>& cohort);
    /// The platform derives a device's status from the token that it connects with, so a new user connects again.
    void OnUserContextChanged(bool hasUser);
    /// A cohort that ended while a run was streamed is torn down when that run is over.
    Task<void> FinishDeferredTearDown();
    void Stop();

private:
    void OnCohortLeft();
    Task<void> HandleEnrolmentAsync(CohortData cohort, CancellationToken ct);
    Task<void> ReconnectCohortAsync();
    Task<void> TearDownCohortAsync();
    Task<void> TearDownStep(std::function<Task<void>()> step);
    void ForgetCohort();

    std::shared_ptr<ClassroomSession> _session;
    std::shared_ptr<WakeRecovery> _wake;
    CancellationTokenSource _setupCts;
    Task<void> _tearDown;
    bool _cohortEndPending = false;
};

} // namespace ViviruZI::Platform
