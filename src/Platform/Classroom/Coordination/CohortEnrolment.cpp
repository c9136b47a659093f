/*
 * Keeps the kit's session in step with the cohort that the device is in. A new cohort starts an
 * enrolment in the background, which first waits for the last teardown and then opens a session.
 * Leaving closes the session at once when idle, or sets a flag while streaming so that the end of
 * the run closes it. The latest teardown is kept in _tearDown, which is what orders closing before
 * opening.
 */
#include "Platform/Classroom/Coordination/CohortEnrolment.h"

#include "Core/Text/Numbers.h"
#include "Platform/Classroom/Coordination/WakeRecovery.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

CohortEnrolment::CohortEnrolment(std::shared_ptr<ClassroomSession> session, std::shared_ptr<WakeRecovery> wake)
    : _session(std::move(session)), _wake(std::move(wake))
{
}

void CohortEnrolment::OnCohortChanged(const std::optional<CohortData>& cohort)
{
    if (!cohort) {
        OnCohortLeft();
        return;
    }

    // A cohort has arrived, so a teardown that was put off for the end of the run is no longer
    // wanted.
    _cohortEndPending = false;
    // The same cohort counts as a duplicate only while the kit has a session. Without one, control
    // falls through to a fresh enrolment.
    if (_session->CurrentCohort && _session->CurrentCohort->Uuid == cohort->Uuid) {
        if (_session->HasKitSession()) {
            Log::Info(Logs::Coordinator, "cohort '{}' re-asserted, ignoring duplicate", cohort->Uuid);
            return;
        }
        Log::Info(Logs::Coordinator,
                  "cohort '{}' re-asserted with NO live session — re-enrolling rather than treating it as "
                  "a duplicate",
                  cohort->Uuid);
    }
    // The task is not awaited, so HandleEnrolmentAsync has to deal with its own exceptions. It
    // also compares this token with the source's current one to learn whether a later enrolment
    // has replaced it.
    HandleEnrolmentAsync(*cohort, _setupCts.Renew()).Forget();
}

void CohortEnrolment::OnUserContextChanged(bool hasUser)
{
    if (!_session->CurrentCohort || !_session->HasKitSession()) {
        Log::Info(Logs::Coordinator, "user context changed (hasUser={}) but no live session — ignoring",
                  BoolText(hasUser));
        return;
    }
    Log::Info(Logs::Coordinator, "user context changed (hasUser={}) — re-connecting cohort to refresh status",
              BoolText(hasUser));
    ReconnectCohortAsync().Forget();
}

Task<void> CohortEnrolment::FinishDeferredTearDown()
{
    // Without a pending end this returns the last teardown, so the caller also waits for one that
    // is already under way.
    if (_cohortEndPending)
        _tearDown = TearDownCohortAsync();
    return _tearDown;
}

void CohortEnrolment::Stop()
{
    ForgetCohort();
    // Kept in _tearDown like any other teardown, so an enrolment that came later would wait for
    // it.
    _tearDown = TearDownStep([provider = _session->Provider] { return provider->EndSessionAsync({}); });
}

void CohortEnrolment::OnCohortLeft()
{
    // Comes before the check for a current cohort, because an enrolment still in progress has not
    // set CurrentCohort yet and would otherwise carry on.
    _setupCts.Cancel();
    const auto& current = _session->CurrentCohort;
    if (!current) {
        Log::Info(Logs::Coordinator, "no active cohort, nothing to do");
    } else if (_session->Provider->IsStreaming()) {
        // Only the flag is set. CurrentCohort stays, since the streamer treats a run as current
        // only while there is a cohort.
        _cohortEndPending = true;
        Log::Info(Logs::Coordinator,
                  "cohort '{}' ended while streaming — deferring session teardown until the scenario finishes",
                  current->Name);
    } else {
        Log::Info(Logs::Coordinator, "cohort '{}' ended (idle) — tearing down session now", current->Name);
        _tearDown = TearDownCohortAsync();
    }
}

Task<void> CohortEnrolment::HandleEnrolmentAsync(CohortData cohort, CancellationToken ct)
{
    Log::Info(Logs::Coordinator, "enrolling in cohort '{}' ({})", cohort.Name, cohort.Uuid);
    try {
        // Opening before the previous teardown is over would let that teardown end the new
        // session.
        co_await _tearDown;
        ct.ThrowIfCancellationRequested();
        const std::string sessionId = co_await _session->OpenProviderSessionAsync(cohort, ct);
        if (!sessionId.empty()) {
            // Set only once a session is open. After an empty id CurrentCohort stays as it was, so
            // the same cohort can be offered again and enrol anew.
            _session->CurrentCohort = cohort;
            Log::Info(Logs::Coordinator, "cohort session live, sessionId={}", Log::ShortId(sessionId));
        }
    } catch (const OperationCanceled&) {
        Log::Info(Logs::Coordinator, "enrolment cancelled (cohort changed)");
    } catch (const std::exception& error) {
        Log::Error(Logs::Coordinator, "enrolment failed");
        Log::Exception(Logs::Plain, error);
    }

    // With no enrolment to take its place, the session that this one may have opened belongs to nobody.
    const bool isLatest = ct == _setupCts.Token();
    if (ct.IsCancellationRequested() && isLatest && !_session->CurrentCohort)
        _tearDown = TearDownStep([provider = _session->Provider] { return provider->EndSessionAsync({}); });
}

Task<void> CohortEnrolment::ReconnectCohortAsync()
{
    // OnUserContextChanged forgets this task, so failures are logged here and go no further.
    try {
        const Result<> connected =
            co_await _session->Cohorts->ConnectCohortAsync(_session->Provider->CurrentSessionId());
        if (connected.IsSuccess)
            Log::Info(Logs::Coordinator, "re-connected cohort (backend re-derives connected/ready from current token)");
        else
            Log::Warning(Logs::Coordinator, "re-connect failed: {}", connected.Error);
    } catch (const OperationCanceled&) {
    } catch (const std::exception& error) {
        Log::Error(Logs::Coordinator, "re-connect failed");
        Log::Exception(Logs::Plain, error);
    }
}

// The cohort is forgotten first, so that nothing starts a stream in the session while it is being closed.
Task<void> CohortEnrolment::TearDownCohortAsync()
{
    ForgetCohort();
    IRemoteStreamingProvider& provider = *_session->Provider;
    // The order is recording, stream, session, from the innermost outwards. Each step has its own
    // TearDownStep, so a failed one does not keep the next from running, and the state is asked
    // again before each.
    if (provider.IsRecording())
        co_await TearDownStep([&] { return _session->StopRecordingForGood(); });
    if (provider.IsStreaming())
        co_await TearDownStep([&] { return provider.StopStreamingAsync({}); });
    co_await TearDownStep([&] { return provider.EndSessionAsync({}); });
    Log::Info(Logs::Coordinator, "cohort session torn down, listening for future cohorts");
}

Task<void> CohortEnrolment::TearDownStep(std::function<Task<void>()> step)
{
    try {
        co_await step();
    } catch (const std::exception& error) {
        Log::Error(Logs::Coordinator, "cohort teardown failed (continuing)");
        Log::Exception(Logs::Plain, error);
    }
}

// Shared by Stop and the full teardown. It also cancels the enrolment and the wake recovery,
// either of which could otherwise go on working for a cohort that is gone.
void CohortEnrolment::ForgetCohort()
{
    _setupCts.Cancel();
    _wake->CancelResumeRecovery();
    _session->CurrentCohort.reset();
    _session->LastActive.reset();
    _cohortEndPending = false;
}

} // namespace ViviruZI::Platform
