#include "Platform/Classroom/Coordination/WakeRecovery.h"

#include "Core/Async/Combinators.h"
#include "Core/Async/Waits.h"
#include "Core/Text/Numbers.h"
#include "Core/Text/TypeName.h"
#include "Platform/Classroom/Coordination/StreamRestart.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

WakeRecovery::WakeRecovery(std::shared_ptr<ClassroomSession> session)
    : _session(std::move(session)), _restart(std::make_shared<StreamRestart>(_session))
{
}

void WakeRecovery::NotifyAppResumed()
{
    if (!_session->CurrentCohort) {
        _session->Trail.Clear();
        return;
    }

    const IRemoteStreamingProvider& provider = *_session->Provider;
    const std::string_view scenarioActive = BoolText(_session->ScenarioActive);
    Log::Info(Logs::Coordinator,
              "app resumed — sessionId={}, scenarioActive={}, streaming={}, recording={}, pipeline='{}', "
              "producingVideo={}",
              SessionIdOr(provider.CurrentSessionId(), "EMPTY"), scenarioActive, BoolText(provider.IsStreaming()),
              BoolText(provider.IsRecording()), provider.PipelineState(), BoolText(provider.IsProducingVideo()));
    _session->Trail.Diag(fmt::format("WAKE gate(session={}, scenarioActive={}) [{}]",
                                     _session->HasKitSession() ? "ok" : "EMPTY", scenarioActive,
                                     provider.DiagnosticSnapshot()));
    if (!_session->HasKitSession()) {
        Log::Warning(Logs::Coordinator, "app resumed in a cohort but with no session — no recovery will run");
        _session->Trail.FlushDiag("WAKE REJECTED — cohort active but no streaming kit session", true);
        return;
    }

    CancelResumeRecovery();
    const CancellationToken ct = _resumeRecoveryCts.Renew();
    if (_session->ScenarioActive) {
        _session->Trail.Diag("branch=MID-SCENARIO (waiting for the SDK verdict)");
        Log::Info(Logs::Coordinator, "app resumed mid-scenario — waiting for the SDK's recovery verdict");
        _vendorRecoveryTcs = TaskCompletionSource<bool>();
        _resumeRefreshTask = AwaitVendorRecoveryAsync(_vendorRecoveryTcs->GetTask(), ct);
    } else {
        _session->Trail.Diag("branch=MENU (eager session refresh)");
        Log::Info(Logs::Coordinator, "app resumed at menu — eagerly refreshing the session");
        _resumeRefreshTask = RefreshSessionEagerlyAfterResumeAsync(*_session->CurrentCohort, ct);
    }
}

void WakeRecovery::OnProviderStreamRecoveryCompleted(bool succeeded)
{
    Log::Info(Logs::Coordinator, "SDK stream recovery reported {}", succeeded ? "SUCCEEDED" : "FAILED");
    if (_vendorRecoveryTcs)
        _vendorRecoveryTcs->TrySetResult(succeeded);
}

void WakeRecovery::CancelResumeRecovery()
{
    _resumeRecoveryCts.Cancel();
    _vendorRecoveryTcs.reset();
}

Task<void> WakeRecovery::AwaitPendingResumeRefreshAsync() const
{
    return _resumeRefreshTask.IsCompleted() ? CompletedTask() : WhenSettled(_resumeRefreshTask);
}

Task<void> WakeRecovery::AwaitVendorRecoveryAsync(Task<bool> verdict, CancellationToken ct)
{
    try {
        const bool hasVerdict = co_await CompletesWithin(verdict, VendorRecoveryVerdictTimeout, ct);
        if (co_await (hasVerdict ? JudgeVerdict(verdict.Get(), ct) : JudgeSilence(ct)))
            co_await _restart->RestartStreamInSessionAsync(ct);
    } catch (const OperationCanceled&) {
        _session->Trail.Diag("wake cancelled (scenario ended or superseded)");
    } catch (const std::exception& error) {
        ConcludeWithError("post-resume recovery failed", "WAKE THREW", error);
    }
}

Task<bool> WakeRecovery::JudgeVerdict(bool succeeded, CancellationToken ct)
{
    if (!succeeded) {
        _session->Trail.Diag("verdict=FAILED (SDK gave up)");
        Log::Warning(Logs::Coordinator, "the SDK gave up on the stream after its own retries");
        co_return true;
    }
    if (co_await _restart->WaitForVideoProducingAsync(ct, StreamRestart::PostRebuildProduceGrace)) {
        Log::Info(Logs::Coordinator, "the SDK recovered the stream and video is flowing — session and recording kept");
        Conclude("WAKE OK — SDK recovered, video flowing", false);
        co_return false;
    }
    _session->Trail.Diag("verdict=SUCCEEDED but no video within the grace window");
    Log::Warning(Logs::Coordinator,
                 "the SDK reported recovery but no video is flowing — MsSinceLastVideoFrame={}, PipelineState='{}'",
                 _session->Provider->MsSinceLastVideoFrame(), _session->Provider->PipelineState());
    co_return true;
}

Task<bool> WakeRecovery::JudgeSilence(CancellationToken ct)
{
    if (!co_await _session->WaitForPipelineSettledAsync(ct)) {
        Log::Warning(Logs::Coordinator, "pipeline still busy after resume — leaving it to the SDK");
        Conclude("WAKE UNRESOLVED — pipeline still busy", false);
        co_return false;
    }
    if (co_await _restart->WaitForVideoProducingAsync(ct, VideoLivenessGrace)) {
        Log::Info(Logs::Coordinator, "resume needed no recovery — video is flowing");
        Conclude("WAKE OK — no recovery needed, video flowing", false);
        co_return false;
    }
    const IRemoteStreamingProvider& provider = *_session->Provider;
    _session->Trail.Diag("verdict=NONE within timeout, and no video");
    Log::Warning(Logs::Coordinator,
                 "no recovery verdict and no video after resume — MsSinceLastVideoFrame={}, "
                 "IsStreaming={}, PipelineState='{}'",
                 provider.MsSinceLastVideoFrame(), BoolText(provider.IsStreaming()), provider.PipelineState());
    co_return true;
}

Task<void> WakeRecovery::RefreshSessionEagerlyAfterResumeAsync(CohortData cohort, CancellationToken ct)
{
    try {
        co_await _session->WaitForPipelineSettledAsync(ct);
        if (_session->Provider->IsRecording())
            co_await StopRecordingAtMenu(ct);
        _session->Trail.Diag(fmt::format("MENU ending session [{}]", _session->Provider->DiagnosticSnapshot()));
        co_await _session->Provider->EndSessionAsync(ct);

        const std::string sessionId = co_await ReopenSessionWithRetryAsync(cohort, ct);
        if (sessionId.empty())
            Log::Warning(Logs::Coordinator, "eager post-resume reopen did not succeed within the retry window");
        else
            Log::Info(Logs::Coordinator, "streaming kit session refreshed after resume (sessionId={})",
                      Log::ShortId(sessionId));
        Conclude("MENU REFRESH DONE — sessionId=" + SessionIdOr(sessionId, "FAILED"), sessionId.empty());
    } catch (const OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        ConcludeWithError("eager post-resume session refresh failed", "MENU REFRESH THREW", error);
    }
}

Task<void> WakeRecovery::StopRecordingAtMenu(CancellationToken ct)
{
    try {
        _session->PreviousRecordingId = co_await _session->Provider->StopRecordingAsync(ct);
        Log::Warning(Logs::Coordinator,
                     "a recording was still live at the menu — stopped it on its own session before the "
                     "refresh (recordingId={})",
                     IdOr(_session->PreviousRecordingId));
    } catch (const std::exception& error) {
        ct.ThrowIfCancellationRequested();
        Log::Error(Logs::Coordinator, "could not stop the live recording before the session refresh — it will be lost");
        Log::Exception(Logs::Plain, error);
    }
}

Task<std::string> WakeRecovery::ReopenSessionWithRetryAsync(CohortData cohort, CancellationToken ct)
{
    for (Duration waited = 0s;; waited += ResumeReopenRetryInterval) {
        std::string sessionId;
        try {
            sessionId = co_await _session->OpenProviderSessionAsync(cohort, ct);
        } catch (const std::exception& error) {
            ct.ThrowIfCancellationRequested();
            Log::Warning(Logs::Coordinator, "post-resume reopen attempt failed ({}) — retrying", error.what());
        }
        if (!sessionId.empty() || waited >= ResumeReopenTimeout)
            co_return sessionId;
        co_await Delay(ResumeReopenRetryInterval, ct);
    }
}

void WakeRecovery::Conclude(std::string_view outcome, bool concerning)
{
    _session->Trail.FlushDiag(fmt::format("{} [{}]", outcome, _session->Provider->DiagnosticSnapshot()), concerning);
}

void WakeRecovery::ConcludeWithError(std::string_view logLine, std::string_view outcome, const std::exception& error)
{
    Log::Error(Logs::Coordinator, "{}", logLine);
    Log::Exception(Logs::Plain, error);
    _session->Trail.FlushDiag(fmt::format("{} — {}: {}", outcome, ShortTypeName(typeid(error)), error.what()), true);
}

} // namespace ViviruZI::Platform
