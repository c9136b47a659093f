/*
 * Carries a scenario run through streaming and recording, and copes with runs that end or overlap
 * while the kit is still busy. StartRun numbers the run, waits for the previous ending, starts the
 * stream with one recovery attempt and then the recording, and finally stops whatever started too
 * late. EndRun marks the run as over at once and then stops the recording before the stream.
 * ScenarioActive, CurrentCohort and the run number together decide whether a step may still act,
 * and they are read again after waits because any of them can change meanwhile.
 */
#include "Platform/Classroom/Coordination/ScenarioStreamer.h"

#include "Core/Async/Combinators.h"
#include "Core/Text/Numbers.h"
#include "Platform/Classroom/Coordination/CohortEnrolment.h"
#include "Platform/Classroom/Coordination/WakeRecovery.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

ScenarioStreamer::ScenarioStreamer(std::shared_ptr<ClassroomSession> session,
                                   std::shared_ptr<CohortEnrolment> enrolment, std::shared_ptr<WakeRecovery> wake)
    : _session(std::move(session)), _enrolment(std::move(enrolment)), _wake(std::move(wake))
{
}

Task<void> ScenarioStreamer::StartRun(std::string scenarioId, CancellationToken ct)
{
    if (_session->CurrentCohort && _session->ScenarioActive) {
        Log::Warning(Logs::Coordinator,
                     "previous scenario never signalled its end — closing it before starting the new one");
        // Has to come before PreviousRecordingId is cleared below, because EndRun copies that id
        // as the fallback for the old run's recording.
        EndRun(ct).Forget();
    }
    // Also outside a cohort, or the run's events would name the recording of an earlier lesson.
    _session->PreviousRecordingId.clear();
    if (!_session->CurrentCohort)
        co_return;

    _session->ScenarioActive = true;
    // The number tells runs apart when ScenarioActive alone cannot. If run 1 is still waiting when
    // it ends and run 2 begins, the flag is true again, but 1 no longer equals _latestRun and run
    // 1 stops acting.
    const Run run = ++_latestRun;
    try {
        co_await StreamAndRecord(run, scenarioId, ct);
    } catch (const std::exception& error) {
        // A failure in a run that is already over gets no error line of its own; the exception is
        // still logged.
        if (_session->ScenarioActive && run == _latestRun)
            Log::Error(Logs::Coordinator, "failed to start streaming for scenario");
        Log::Exception(Logs::Plain, error);
    }
    // Reached after a failure too, since a start that threw may have left something running.
    co_await StopWhatOutlivedItsRun();
}

Task<std::string> ScenarioStreamer::EndRun(CancellationToken ct)
{
    // This method is not a coroutine, so the flag drops during the call itself, even if the caller
    // never awaits the result.
    _session->ScenarioActive = false;
    _wake->CancelResumeRecovery();
    if (!_session->CurrentCohort)
        return FromResult(std::string());
    // The task is kept as well as returned, so that the next run and StopWhatOutlivedItsRun can
    // wait for this ending.
    return _ending = StopRecordingAndStream(_session->PreviousRecordingId, ct);
}

Task<void> ScenarioStreamer::StreamAndRecord(Run run, std::string scenarioId, CancellationToken ct)
{
    // Otherwise the end of the previous run would stop the stream of this one.
    if (!_ending.IsCompleted())
        co_await WhenSettled(_ending);
    co_await _wake->AwaitPendingResumeRefreshAsync();
    co_await StartStreamingWithRecoveryAsync(run, ct);

    if (IsCurrent(run) && _session->CohortRecords()) {
        co_await _session->Provider->StartRecordingAsync(ct);
        // If the run ended while the recording was starting, its id is not stored, because
        // PreviousRecordingId may already belong to the next run.
        if (IsCurrent(run)) {
            _session->PreviousRecordingId = _session->Provider->CurrentRecordingId();
            Log::Info(Logs::Coordinator, "recording started for scenario {} (recordingId={})", scenarioId,
                      IdOr(_session->PreviousRecordingId));
        }
    }
    if (IsCurrent(run))
        Log::Info(Logs::Coordinator, "scenario {} started, streaming on", scenarioId);
}

Task<void> ScenarioStreamer::StartStreamingWithRecoveryAsync(Run run, CancellationToken ct)
{
    // The answer is ignored: if the pipeline is still busy at the limit, the start is tried all
    // the same.
    co_await _session->WaitForPipelineSettledAsync(ct);
    if (!IsCurrent(run))
        co_return;
    try {
        co_await _session->Provider->StartStreamingAsync(ct);
        co_return;
    } catch (const OperationCanceled&) {
        // A cancellation is no fault of the session, so it must not lead to a reopening.
        throw;
    } catch (const std::exception& error) {
        // Only a run that is still going is worth a recovery. A missing cohort is not tested here,
        // because ReopenSession throws for it.
        if (!_session->ScenarioActive || run != _latestRun)
            throw;
        Log::Warning(Logs::Coordinator,
                     "StartStreaming failed ({}) — re-establishing the streaming kit session and retrying once",
                     error.what());
    }

    // Stands outside the handler because co_await is not allowed inside a catch block. A second
    // failure to start is not caught here and ends up in StartRun.
    co_await ReopenSession(ct);
    if (IsCurrent(run))
        co_await _session->Provider->StartStreamingAsync(ct);
}

Task<void> ScenarioStreamer::ReopenSession(CancellationToken ct)
{
    // Called again after the waits, since the cohort can be reset during any of them. It returns a
    // copy, which stays valid if that happens.
    const auto requireCohort = [this] {
        if (!_session->CurrentCohort)
            throw std::logic_error("Cannot recover streaming — the cohort ended during recovery");
        return *_session->CurrentCohort;
    };
    IRemoteStreamingProvider& provider = *_session->Provider;

    requireCohort();
    // Both closing steps go through Attempt, because a session that could not start a stream may
    // also refuse to close, and the reopening should be tried regardless.
    co_await _session->Attempt([&] { return provider.StopStreamingAsync(ct); },
                               "StopStreaming before reopen failed (continuing)", ct);
    co_await _session->Attempt([&] { return provider.EndSessionAsync(ct); },
                               "EndSession during recovery failed (continuing)", ct);
    const std::string sessionId = co_await _session->OpenProviderSessionAsync(requireCohort(), ct);
    if (sessionId.empty())
        throw std::logic_error("Streaming recovery failed — could not re-open the streaming kit session");
    // The cohort ended while the session was opening, so the new session is closed with an empty
    // token, which the run's cancellation cannot reach, and requireCohort then throws.
    if (!_session->CurrentCohort)
        co_await provider.EndSessionAsync({});
    requireCohort();
    Log::Info(Logs::Coordinator, "streaming kit session re-established (sessionId={}), retrying stream",
              Log::ShortId(sessionId));
}

// The end of a run cannot stop what the kit had not finished starting by then.
Task<void> ScenarioStreamer::StopWhatOutlivedItsRun()
{
    // Lets the regular ending finish first, so the checks below see what it left behind. Each of
    // them reads ScenarioActive again, because a new run may have begun during the wait and its
    // stream must be left alone.
    if (!_session->ScenarioActive && !_ending.IsCompleted())
        co_await WhenSettled(_ending);
    IRemoteStreamingProvider& provider = *_session->Provider;
    if (!_session->ScenarioActive && provider.IsRecording())
        co_await _session->Attempt([&] { return _session->StopRecordingForGood(); },
                                   "could not stop a recording that started after its run", {});
    if (!_session->ScenarioActive && provider.IsStreaming())
        co_await _session->Attempt([&] { return provider.StopStreamingAsync({}); },
                                   "could not stop a stream that started after its run", {});
}

Task<std::string> ScenarioStreamer::StopRecordingAndStream(std::string startedRecordingId, CancellationToken ct)
{
    std::string recordingId = co_await StopRecording(ct);
    // An empty id is a loss only if the run had started a recording. With a start id of "abc" and
    // a stop that gives "", the result is "abc" and the trail is flushed as concerning; with both
    // empty, nothing was lost.
    const bool isRecordingLost = recordingId.empty() && !startedRecordingId.empty();
    if (isRecordingLost) {
        recordingId = startedRecordingId;
        Log::Warning(Logs::Coordinator,
                     "the live recording was gone at scenario end — reporting the id it started with ({})",
                     recordingId);
        _session->Trail.Diag("SCENARIO-END falling back to the id from scenario start: " + recordingId);
    }

    // Reached even when stopping the recording failed, since StopRecording catches that and
    // returns an empty id.
    try {
        co_await _session->Provider->StopStreamingAsync(ct);
    } catch (const std::exception& error) {
        Log::Error(Logs::Coordinator, "failed to stop the STREAM for scenario");
        Log::Exception(Logs::Plain, error);
    }
    Log::Info(Logs::Coordinator, "scenario ended, recordingId={}", IdOr(recordingId));
    _session->Trail.FlushDiag(fmt::format("SCENARIO ENDED — recordingId={} [{}]", IdOr(recordingId),
                                          _session->Provider->DiagnosticSnapshot()),
                              isRecordingLost);
    // Comes last, after the stream was told to stop and the trail was flushed, because it may
    // close the whole session if the cohort ended during the run.
    co_await _enrolment->FinishDeferredTearDown();
    co_return recordingId;
}

Task<std::string> ScenarioStreamer::StopRecording(CancellationToken ct)
{
    IRemoteStreamingProvider& provider = *_session->Provider;
    // Stays empty both when nothing was being recorded and when the stop failed; the caller then
    // falls back to the id from the start.
    std::string recordingId;
    try {
        _session->Trail.Diag(fmt::format("SCENARIO-END stopping recording (isRecording={}) [{}]",
                                         BoolText(provider.IsRecording()), provider.DiagnosticSnapshot()));
        if (provider.IsRecording())
            recordingId = co_await provider.StopRecordingAsync(ct);
        _session->Trail.Diag("SCENARIO-END recording stopped, id=" + IdOr(recordingId));
    } catch (const std::exception& error) {
        Log::Error(Logs::Coordinator, "failed to stop the RECORDING for scenario (continuing to stop the stream)");
        Log::Exception(Logs::Plain, error);
        _session->Trail.Diag(fmt::format("SCENARIO-END recording stop FAILED — {}", error.what()));
    }
    co_return recordingId;
}

} // namespace ViviruZI::Platform
