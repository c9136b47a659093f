#include "Platform/Classroom/Coordination/CohortEnrolment.h"

#include "Core/Text/Numbers.h"
#include "Platform/Classroom/Coordination/WakeRecovery.h"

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

    _cohortEndPending = false;
    if (_session->CurrentCohort && _session->CurrentCohort->Uuid == cohort->Uuid) {
        if (_session->HasKitSession()) {
            _session->Log.Info("cohort '{}' re-asserted, ignoring duplicate", cohort->Uuid);
            return;
        }
        _session->Log.Info(
            "cohort '{}' re-asserted with NO live session — re-enrolling rather than treating it as a duplicate",
            cohort->Uuid);
    }
    HandleEnrolmentAsync(*cohort, _setupCts.Renew()).Forget();
}

void CohortEnrolment::OnUserContextChanged(bool hasUser)
{
    if (!_session->CurrentCohort || !_session->HasKitSession()) {
        _session->Log.Info("user context changed (hasUser={}) but no live session — ignoring", BoolText(hasUser));
        return;
    }
    _session->Log.Info("user context changed (hasUser={}) — re-connecting cohort to refresh status", BoolText(hasUser));
    ReconnectCohortAsync().Forget();
}

Task<void> CohortEnrolment::FinishDeferredTearDown()
{
    if (_cohortEndPending)
        _tearDown = TearDownCohortAsync();
    return _tearDown;
}

void CohortEnrolment::Stop()
{
    ForgetCohort();
    _tearDown = TearDownStep([provider = _session->Provider] { return provider->EndSessionAsync({}); });
}

void CohortEnrolment::OnCohortLeft()
{
    _setupCts.Cancel();
    const auto& current = _session->CurrentCohort;
    if (!current) {
        _session->Log.Info("no active cohort, nothing to do");
    } else if (_session->Provider->IsStreaming()) {
        _cohortEndPending = true;
        _session->Log.Info("cohort '{}' ended while streaming — deferring session teardown until the scenario finishes",
                           current->Name);
    } else {
        _session->Log.Info("cohort '{}' ended (idle) — tearing down session now", current->Name);
        _tearDown = TearDownCohortAsync();
    }
}

Task<void> CohortEnrolment::HandleEnrolmentAsync(CohortData cohort, CancellationToken ct)
{
    _session->Log.Info("enrolling in cohort '{}' ({})", cohort.Name, cohort.Uuid);
    try {
        co_await _tearDown;
        ct.ThrowIfCancellationRequested();
        const std::string sessionId = co_await _session->OpenProviderSessionAsync(cohort, ct);
        if (!sessionId.empty()) {
            _session->CurrentCohort = cohort;
            _session->Log.Info("cohort session live, sessionId={}", sessionId);
        }
    } catch (const OperationCanceled&) {
        _session->Log.Info("enrolment cancelled (cohort changed)");
    } catch (const std::exception& error) {
        _session->Log.Error("enrolment failed", error);
    }

    // With no enrolment to take its place, the session that this one may have opened belongs to nobody.
    const bool isLatest = ct == _setupCts.Token();
    if (ct.IsCancellationRequested() && isLatest && !_session->CurrentCohort)
        _tearDown = TearDownStep([provider = _session->Provider] { return provider->EndSessionAsync({}); });
}

Task<void> CohortEnrolment::ReconnectCohortAsync()
{
    try {
        const Result<> connected =
            co_await _session->Cohorts->ConnectCohortAsync(_session->Provider->CurrentSessionId());
        if (connected.IsSuccess)
            _session->Log.Info("re-connected cohort (backend re-derives connected/ready from current token)");
        else
            _session->Log.Warning("re-connect failed: {}", connected.Error);
    } catch (const OperationCanceled&) {
    } catch (const std::exception& error) {
        _session->Log.Error("re-connect failed", error);
    }
}

// The cohort is forgotten first, so that nothing starts a stream in the session while it is being closed.
Task<void> CohortEnrolment::TearDownCohortAsync()
{
    ForgetCohort();
    IRemoteStreamingProvider& provider = *_session->Provider;
    if (provider.IsRecording())
        co_await TearDownStep([&] { return _session->StopRecordingForGood(); });
    if (provider.IsStreaming())
        co_await TearDownStep([&] { return provider.StopStreamingAsync({}); });
    co_await TearDownStep([&] { return provider.EndSessionAsync({}); });
    _session->Log.Info("cohort session torn down, listening for future cohorts");
}

Task<void> CohortEnrolment::TearDownStep(std::function<Task<void>()> step)
{
    try {
        co_await step();
    } catch (const std::exception& error) {
        _session->Log.Error("cohort teardown failed (continuing)", error);
    }
}

void CohortEnrolment::ForgetCohort()
{
    _setupCts.Cancel();
    _wake->CancelResumeRecovery();
    _session->CurrentCohort.reset();
    _session->LastActive.reset();
    _cohortEndPending = false;
}

} // namespace ViviruZI::Platform
