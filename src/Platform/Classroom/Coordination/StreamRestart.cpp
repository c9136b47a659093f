/*
 * Brings the video back after a wake, in the cheapest way that the surviving state allows. If the
 * connection and the kit's session are still there, only the stream is restarted and the recording
 * is paused around it; otherwise the session is closed and opened anew. Pausing stores the
 * recording's id in PreviousRecordingId, and resuming reads it from there, so the pause has to
 * come first. Failures in stopping, pausing and resuming are logged and passed over, while a
 * failure to start the stream reaches the caller.
 */
#include "Platform/Classroom/Coordination/StreamRestart.h"

#include "Core/Text/Numbers.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

Task<void> StreamRestart::RestartStreamInSessionAsync(CancellationToken ct)
{
    // Nothing is restarted outside a run. The rebuild below also relies on this check, because it
    // dereferences CurrentCohort without testing it.
    if (!_session->ScenarioActive || !_session->CurrentCohort)
        co_return;
    if (_provider->State() != NetState::Connected || !_session->HasKitSession()) {
        _session->Trail.Diag("FALLBACK full rebuild (session gone)");
        Log::Warning(Logs::Coordinator, "the session did not survive the wake — full rebuild (the recording "
                                        "cannot be carried across it)");
        co_await RebuildEverythingAfterResumeAsync(ct);
        co_return;
    }

    _session->Trail.Diag(fmt::format("FALLBACK restart stream in session [{}]", _provider->DiagnosticSnapshot()));
    Log::Info(Logs::Coordinator, "restarting the stream inside the live session");
    // Decided before the stream is touched. A recording can be resumed only by its id, so an empty
    // PreviousRecordingId rules it out even in a cohort that records.
    const bool shouldRecord = _session->CohortRecords() && !_session->PreviousRecordingId.empty();
    if (shouldRecord && _provider->IsRecording())
        co_await _session->Attempt([&] { return PauseRecording(ct); },
                                   "PauseRecording before the stream restart failed (continuing)", ct);
    co_await _session->Attempt([&] { return _provider->StopStreamingAsync(ct); },
                               "StopStreaming before the restart failed (continuing)", ct);
    // Not wrapped in Attempt: without a stream there is nothing to resume a recording on, so a
    // failure leaves the method here.
    co_await _provider->StartStreamingAsync(ct);
    // The answer is only reported. The recording is resumed even if no video arrived within the
    // grace period.
    const bool isProducing = co_await WaitForVideoProducingAsync(ct, PostRebuildProduceGrace);

    if (shouldRecord) {
        // The pause may take effect late, so this waits for the recording to become idle before
        // resuming it. Running into the limit only logs a warning.
        if (!co_await ClassroomSession::WaitFor([this] { return !_provider->IsRecording(); }, RecordingIdleTimeout, ct))
            Log::Warning(Logs::Coordinator,
                         "the recording had not left Capturing by the time the stream was back — resuming anyway");
        _session->Trail.Diag("FALLBACK resume rec " + _session->PreviousRecordingId.substr(0, 8));
        co_await ResumeRecording("after the stream restart", ct);
    }
    Log::Info(Logs::Coordinator, "stream restarted — IsProducingVideo={}, recording={}", BoolText(isProducing),
              _provider->IsRecording() ? _provider->CurrentRecordingId() : "(none)");
    // Flushed as concerning even when video is back, because needing this fallback at all is worth
    // a report.
    _session->Trail.FlushDiag(
        fmt::format("WAKE FALLBACK DONE — producing={} [{}]", BoolText(isProducing), _provider->DiagnosticSnapshot()),
        true);
    WarnIfOrphaned("the stream restart");
}

Task<bool> StreamRestart::WaitForVideoProducingAsync(CancellationToken ct, Duration grace) const
{
    return ClassroomSession::WaitFor([provider = _session->Provider] { return provider->IsProducingVideo(); }, grace,
                                     ct);
}

Task<void> StreamRestart::RebuildEverythingAfterResumeAsync(CancellationToken ct)
{
    // A copy, because the cohort can be reset during the waits below while its data is still
    // needed to open the session.
    const CohortData cohort = *_session->CurrentCohort;
    // Remembered now, since the provider's own answer may change once the stream and the session
    // are closed.
    const bool wasRecording = _provider->IsRecording();
    const TimePoint start = Clock::Now();
    auto lapMs = [last = start]() mutable {
        const TimePoint now = Clock::Now();
        // std::exchange returns the previous mark and sets the new one, so each call gives the
        // time since the last. Calls at 120ms and 200ms after the start give 120 and 80.
        return (now - std::exchange(last, now)) / 1ms;
    };

    if (wasRecording)
        co_await _session->Attempt([&] { return PauseRecording(ct); },
                                   "PauseRecording during rebuild failed (continuing)", ct);
    const auto pauseMs = lapMs();
    co_await _session->Attempt([&] { return _provider->StopStreamingAsync(ct); },
                               "StopStreaming during rebuild failed (continuing)", ct);
    const auto stopMs = lapMs();
    co_await _session->Attempt([&] { return _provider->EndSessionAsync(ct); },
                               "EndSession during rebuild failed (continuing)", ct);
    const auto endMs = lapMs();

    const std::string sessionId = co_await _session->OpenProviderSessionAsync(cohort, ct);
    if (sessionId.empty())
        throw std::logic_error("Post-resume rebuild failed — could not re-open the streaming kit session");
    const auto openMs = lapMs();
    co_await _provider->StartStreamingAsync(ct);
    const auto startMs = lapMs();
    if (wasRecording) {
        co_await ResumeRecording("during rebuild", ct);
        WarnIfOrphaned("the rebuild");
    }

    // The lapMs call among the arguments measures the resume step, while the total is taken from
    // the start. Without a recording, the pause and resume laps are close to zero.
    Log::Info(Logs::Coordinator,
              "post-resume rebuild done in {}ms (pauseRec={} stopStream={} endSession={} openSession={} "
              "startStream={} resumeRec={}) sessionId={} recordingId={} previousRecordingId={}",
              (Clock::Now() - start) / 1ms, pauseMs, stopMs, endMs, openMs, startMs, lapMs(), sessionId,
              IdOr(_provider->CurrentRecordingId()), IdOr(_session->PreviousRecordingId));
}

Task<void> StreamRestart::PauseRecording(CancellationToken ct)
{
    co_await _provider->PauseRecordingAsync(ct);
    // The id is replaced only by one that is not empty, so a pause that yields none keeps the id
    // known from before.
    if (std::string pausedId = _provider->PausedRecordingId(); !pausedId.empty())
        _session->PreviousRecordingId = std::move(pausedId);
}

// Not a coroutine, so the id is copied and the occasion is formatted into the warning before the
// call returns. The string_view therefore need not outlive the call, and a cancelled token throws
// from the call itself.
Task<void> StreamRestart::ResumeRecording(std::string_view occasion, CancellationToken ct) const
{
    ct.ThrowIfCancellationRequested();
    const std::string id = _session->PreviousRecordingId;
    return _session->Attempt(
        [this, id, ct] { return _provider->ResumeRecordingAsync(id, ct); },
        fmt::format("ResumeRecording {} failed — keeping the truncated recording {}", occasion, IdOr(id)), ct);
}

void StreamRestart::WarnIfOrphaned(std::string_view occasion) const
{
    if (_provider->IsRecordingOrphaned())
        Log::Warning(Logs::Coordinator,
                     "recording reports ORPHANED after {} — it is attached to a stream that no longer exists "
                     "and will write black",
                     occasion);
}

} // namespace ViviruZI::Platform
