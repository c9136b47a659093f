/*
 * Turns a kit that answers through callbacks into tasks that callers can await. A request stores a
 * pending operation with Begin and then calls the manager; the kit's later state change arrives in
 * an On... handler, which settles that operation with Complete or Fail and raises the provider's
 * own events. There is one pending slot for each kind of operation, so a newer request displaces
 * an older one. InitializeAsync has to come before StartSessionAsync, and streaming needs a
 * connected session. EndSessionAsync fails whatever is still pending and forgets the cohort, so a
 * further session needs InitializeAsync again.
 */
#include "Remote/KitStreamingProvider.h"

#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Remote/LogCategories.h"

#include <stdexcept>

namespace ViviruZI::Remote {

using StreamKit::CaptureState;
using StreamKit::NameOf;
using StreamKit::RecoveryState;
using StreamKit::SessionState;

namespace {

/// "-" for no id, else at most its first eight characters.
std::string Short(const std::string& id)
{
    if (id.empty())
        return "-";
    // substr clamps the count, so an id of five characters comes back whole, while "3f2a9c1e-77b0"
    // becomes "3f2a9c1e".
    return id.substr(0, 8);
}

std::string OrNone(const std::string& id)
{
    return id.empty() ? "(none)" : id;
}

// What a pending task throws when the kit reports a failure, a newer request takes its slot or the
// session ends. The type is local to this source, so callers elsewhere can catch it only as
// std::runtime_error or a base of that.
class KitFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The kit's answer is a flag that only ever says yes; what counts is that it came, or its failure.
Task<> Awaited(Task<bool> answer)
{
    co_await answer;
}

} // namespace

// Opens the slot for a new operation. Call it before the manager call that it belongs to: if the
// kit answers from inside that call, Complete must already find a Source, or the answer is dropped
// and the task stays unsettled.
template <typename T>
Task<T> KitStreamingProvider::Begin(Pending<T>& pending, const CancellationToken& token)
{
    // A replaced operation would otherwise wait for ever: the kit answers only the newest of a kind.
    Fail(pending, "Replaced by a newer request of the same kind");
    pending.Source.emplace();
    // The callback holds a copy of the source rather than the slot, and tells the kit nothing:
    // cancelling ends the caller's wait, not the kit's operation.
    pending.Cancellation = token.Register([source = *pending.Source] { source.TrySetCanceled(); });
    return pending.Source->GetTask();
}

// Settles the slot with the kit's answer and empties it. An empty slot is normal, since the kit
// also changes state unasked; a stream that goes Idle with no stop pending ends here without
// effect.
template <typename T, typename... Value>
void KitStreamingProvider::Complete(Pending<T>& pending, Value&&... value)
{
    if (!pending.Source)
        return;
    pending.Source->TrySetResult(std::forward<Value>(value)...);
    pending.Source.reset();
    // Drops the hold on the caller's token, which has nothing left to cancel.
    pending.Cancellation = {};
}

// The counterpart of Complete for failures: the awaiting caller gets a KitFailure with this
// reason. It does nothing on an empty slot, so handlers and EndSessionAsync can call it without
// checking what is pending.
template <typename T>
void KitStreamingProvider::Fail(Pending<T>& pending, const std::string& reason)
{
    if (!pending.Source)
        return;
    pending.Source->TrySetException(std::make_exception_ptr(KitFailure(reason)));
    pending.Source.reset();
    pending.Cancellation = {};
}

// Checks all three components before the first subscription, so a throw leaves no listener behind.
KitStreamingProvider::KitStreamingProvider(std::shared_ptr<StreamKit::EnterpriseManager> manager,
                                           StreamKit::EnterpriseEvents* enterprise, StreamKit::EngineEvents* engine)
    : _manager(std::move(manager))
{
    if (!_manager)
        throw std::invalid_argument("manager");
    if (!enterprise)
        throw std::invalid_argument("enterpriseEvents");
    if (!engine)
        throw std::invalid_argument("engineEvents");

    // The listeners capture a bare this, so they must be gone before the object is; the destructor
    // sees to that through Dispose.
    _listeners +=
        enterprise->SessionStateChanged.Subscribe([this](SessionState state) { OnSessionStateChanged(state); });
    _listeners += enterprise->TextEvent.Subscribe([this](const std::string& text) { HandleTextEvent(text); });
    _listeners +=
        engine->StreamingStateChanged.Subscribe([this](CaptureState state) { OnStreamingStateChanged(state); });
    _listeners +=
        engine->RecordingStateChanged.Subscribe([this](CaptureState state) { OnRecordingStateChanged(state); });
    _listeners += engine->SessionError.Subscribe([this](const std::string& text) { OnSessionError(text); });
    _listeners += engine->StreamingPipelineError.Subscribe([this](const std::string& text) { OnPipelineError(text); });
    _listeners += engine->StreamRecovery.Subscribe([this](RecoveryState state) { OnStreamRecovery(state); });

    // With both flags on, the handlers below start no rebuild of their own; OnStreamRecovery only
    // passes on how the kit's attempt ended.
    _manager->AutoResumeStreamOnAppResume = true;
    _manager->AutoReattachRecordingOnWake = true;
    Log::Debug(Logs::Provider, "the kit rebuilds the stream inside the session and carries the recording on after a "
                               "wake; only a reported failure is ours to handle");
}

KitStreamingProvider::~KitStreamingProvider()
{
    Dispose();
}

void KitStreamingProvider::Dispose()
{
    // The exchange makes a second call return at once, so an explicit Dispose followed by the
    // destructor clears the listeners only once.
    if (std::exchange(_disposed, true))
        return;
    _listeners.Clear();
}

NetState KitStreamingProvider::Map(SessionState state)
{
    // Without a default label, compilers can warn when the kit's enum gains a state that is not
    // mapped here; the return after the switch covers a value outside the enum.
    switch (state) {
    case SessionState::Error: return NetState::Error;
    case SessionState::Idle: return NetState::Idle;
    case SessionState::Connecting: return NetState::Connecting;
    case SessionState::Connected: return NetState::Connected;
    case SessionState::Disconnecting: return NetState::Disconnecting;
    }
    return NetState::Idle;
}

std::string KitStreamingProvider::PipelineState() const
{
    return std::string(NameOf(_manager->Pipeline()));
}

// The id remembered here wins over the kit's. It is set when a recording captures, pauses or is
// asked to stop, and cleared by EndSessionAsync; the kit is asked only while it is empty.
std::string KitStreamingProvider::PausedRecordingId() const
{
    return _lastRecordingId.empty() ? _manager->PausedRecordingId() : _lastRecordingId;
}

// One line for the log with the kit's state at this moment. Ids are shortened, so two that look
// equal agree in their first eight characters at least.
std::string KitStreamingProvider::DiagnosticSnapshot() const
{
    const auto& kit = *_manager;
    return fmt::format("session={}/{}, stream={}/{}, pipeline={}/busy={}, video={}/{}ms, rec={}/{}, recStream={}, "
                       "paused={}, orphaned={}, autoResume={}, autoReattach={}",
                       Short(kit.SessionId()), NameOf(kit.GetSessionState()), Short(kit.StreamingSessionId()),
                       NameOf(kit.StreamingState()), NameOf(kit.Pipeline()), BoolText(kit.IsPipelineBusy()),
                       BoolText(kit.IsProducingVideo()), kit.MsSinceLastVideoFrame(), Short(kit.RecordingId()),
                       NameOf(kit.RecordingState()), Short(kit.RecordingStreamingSessionId()),
                       Short(kit.PausedRecordingId()), BoolText(kit.IsRecordingOrphaned()),
                       BoolText(kit.AutoResumeStreamOnAppResume), BoolText(kit.AutoReattachRecordingOnWake));
}

// Only stores the credentials and opens nothing; a session already running is left alone until the
// next StartSessionAsync compares cohorts. This is no coroutine, so a missing argument throws at
// the call itself and not through the task.
Task<> KitStreamingProvider::InitializeAsync(std::string bearerToken, std::string cohortUuid, CancellationToken)
{
    if (bearerToken.empty())
        throw std::invalid_argument("bearerToken is required");
    if (cohortUuid.empty())
        throw std::invalid_argument("cohortUuid is required");
    // Logs the token's length, never its text, and has to come before the move below empties the
    // string.
    Log::Info(Logs::Provider, "initialising with a token of {} characters for cohort {}", bearerToken.size(),
              cohortUuid);
    _manager->SetBearerToken(std::move(bearerToken));
    _pendingCohortUuid = std::move(cohortUuid);
    return CompletedTask();
}

// Picks one of three ways: hand back the connected session if it belongs to the same cohort, join
// a start already under way for it, or create a new session. A connected session of cohort A is
// closed first when B is wanted.
Task<std::string> KitStreamingProvider::StartSessionAsync(CancellationToken token)
{
    if (!_pendingCohortUuid)
        throw std::logic_error("InitializeAsync must be called before StartSessionAsync");
    const std::string cohort = *_pendingCohortUuid;

    if (_manager->GetSessionState() == SessionState::Connected) {
        if (_sessionCohortUuid == cohort) {
            Log::Info(Logs::Provider, "reusing the session of cohort {}", cohort);
            return FromResult(_manager->SessionId());
        }
        Log::Info(Logs::Provider, "cohort changes from {} to {}; closing the old session",
                  _sessionCohortUuid.value_or("(none)"), cohort);
        // A failed close is only logged, so it does not keep the new cohort from getting its
        // session.
        try {
            _manager->CloseSession(true);
        } catch (const std::exception& error) {
            Log::Warning(Logs::Provider, "closing the old session failed: {}", error.what());
        }
        _sessionCohortUuid.reset();
    }
    // A start for the same cohort that is still under way is shared, rather than opening a second session.
    if (_sessionStart.Source && _sessionStartCohort == cohort &&
        _manager->GetSessionState() == SessionState::Connecting) {
        Log::Info(Logs::Provider, "joining the session start already under way for cohort {}", cohort);
        // The joining caller's token is not registered: the shared task follows the token of the
        // call that began it.
        return _sessionStart.Source->GetTask();
    }

    Log::Info(Logs::Provider, "creating a session for cohort {} (kit session {})", cohort,
              NameOf(_manager->GetSessionState()));
    // Recorded before the session is connected, but compared only once the kit reports Connected.
    _sessionCohortUuid = cohort;
    _sessionStartCohort = cohort;
    auto task = Begin(_sessionStart, token);
    _manager->CreateSession("", cohort);
    return task;
}

// Stops from the inside out: the recording, then the stream that may carry it, then the session. A
// failing close is logged and the local state is reset all the same.
Task<> KitStreamingProvider::EndSessionAsync(CancellationToken)
{
    if (_manager->RecordingState() == CaptureState::Capturing)
        _manager->StopRecording();
    if (_manager->StreamingState() == CaptureState::Capturing)
        _manager->StopStreaming();
    try {
        _manager->CloseSession(true);
    } catch (const std::exception& error) {
        Log::Warning(Logs::Provider, "closing the session failed: {}", error.what());
    }
    _pendingCohortUuid.reset();
    _sessionCohortUuid.reset();
    _lastRecordingId.clear();
    // A deferred stop must not outlive its session, or it would end the first stream of the next
    // one.
    _stopWhenCapturing = false;
    // Nothing that was asked of the session can be answered now.
    for (auto* pending : {&_streamingStart, &_streamingStop, &_recordingStart})
        Fail(*pending, "The session ended");
    Fail(_sessionStart, "The session ended");
    Fail(_recordingStop, "The session ended");
    return CompletedTask();
}

Task<> KitStreamingProvider::StartStreamingAsync(CancellationToken token)
{
    if (_manager->StreamingState() == CaptureState::Capturing)
        return CompletedTask();
    if (_manager->GetSessionState() != SessionState::Connected)
        throw std::logic_error(
            fmt::format("Cannot start streaming, session state is {}", NameOf(_manager->GetSessionState())));
    // Withdraws a stop still deferred from an earlier start; otherwise OnStreamingStateChanged
    // would stop this stream as soon as it captured.
    _stopWhenCapturing = false;
    auto task = Begin(_streamingStart, token);
    _manager->StartStreaming();
    return Awaited(std::move(task));
}

// Nothing to do when the stream is Idle or in Error. A stream still Starting is waited for first,
// and the kit is asked to stop only from Capturing.
Task<> KitStreamingProvider::StopStreamingAsync(CancellationToken token)
{
    const auto state = _manager->StreamingState();
    if (state == CaptureState::Error || state == CaptureState::Idle)
        co_return;
    if (state == CaptureState::Starting)
        co_await WaitForStartThenStop(token);
    // Read afresh, because the wait may end with the stream Capturing, failed, or still Starting
    // after a timeout or a cancellation. Only the first is stopped here.
    if (_manager->StreamingState() != CaptureState::Capturing)
        co_return;
    auto stopped = Begin(_streamingStop, token);
    _manager->StopStreaming();
    co_await stopped;
}

// Despite its name it only waits. The stop is made by StopStreamingAsync when this returns in
// time, or by OnStreamingStateChanged after a timeout. With a poll each 250 ms and a limit of
// 10000 ms, that is about 40 polls.
Task<> KitStreamingProvider::WaitForStartThenStop(CancellationToken token)
{
    const auto began = Clock::Now();
    try {
        while (_manager->StreamingState() == CaptureState::Starting) {
            if (Clock::Now() - began >= std::chrono::milliseconds(StreamingStartSettleTimeoutMs)) {
                Log::Error(Logs::Provider,
                           "the stream was still starting after {} ms and cannot be stopped now; "
                           "it is stopped as soon as it captures",
                           StreamingStartSettleTimeoutMs);
                // Hands the stop over to the Capturing callback, so the caller's task ends now
                // although the stream may still come up briefly.
                _stopWhenCapturing = true;
                co_return;
            }
            co_await Delay(std::chrono::milliseconds(StreamingStatePollMs), token);
        }
    } catch (const OperationCanceled& canceled) {
        // The caller's own cancellation ends the wait quietly and defers no stop; a cancellation
        // from elsewhere is passed on.
        if (!canceled.IsCausedBy(token))
            throw;
        co_return;
    }
    Log::Info(Logs::Provider, "the stream settled after {} ms",
              std::chrono::duration_cast<std::chrono::milliseconds>(Clock::Now() - began).count());
}

Task<> KitStreamingProvider::StartRecordingAsync(CancellationToken token)
{
    if (IsRecording())
        return CompletedTask();
    auto task = Begin(_recordingStart, token);
    _manager->StartRecording();
    return Awaited(std::move(task));
}

Task<> KitStreamingProvider::PauseRecordingAsync(CancellationToken)
{
    if (IsRecording()) {
        // Kept before the pause, so that PausedRecordingId and a later StopRecordingAsync can
        // still name this recording. The task returned does not wait for the kit to confirm the
        // pause.
        _lastRecordingId = _manager->RecordingId();
        Log::Info(Logs::Provider, "pausing recording {}", OrNone(_lastRecordingId));
        _manager->PauseRecording();
    }
    return CompletedTask();
}

// Uses the same slot as StartRecordingAsync, since the kit answers both with Capturing; whichever
// is called later fails the earlier one. An empty id, or a recording already running, completes at
// once without asking the kit.
Task<> KitStreamingProvider::ResumeRecordingAsync(std::string recordingId, CancellationToken token)
{
    if (recordingId.empty() || IsRecording())
        return CompletedTask();
    Log::Info(Logs::Provider, "resuming recording {}", recordingId);
    auto task = Begin(_recordingStart, token);
    _manager->StartRecording(recordingId);
    return Awaited(std::move(task));
}

Task<std::string> KitStreamingProvider::StopRecordingAsync(CancellationToken token)
{
    // With no recording running, for instance after a pause, the last known id is the answer; it
    // is empty if there has been none.
    if (!IsRecording())
        return FromResult(_lastRecordingId);
    // Must be set before the stop, because the Idle callback completes the task with
    // _lastRecordingId and does not ask the kit again.
    _lastRecordingId = _manager->RecordingId();
    auto task = Begin(_recordingStop, token);
    _manager->StopRecording();
    return task;
}

// Waits up to 3000 ms, in steps of 100 ms, for a session that is still connecting, then sends or
// drops the event. A drop, a failed send and the caller's cancellation all end the task normally,
// so its completion does not prove delivery.
Task<> KitStreamingProvider::SendCustomEventAsync(std::string name, std::string jsonPayload, CancellationToken token)
{
    const auto began = Clock::Now();
    try {
        while (_manager->GetSessionState() == SessionState::Connecting && Clock::Now() - began < 3000ms)
            co_await Delay(100ms, token);
    } catch (const OperationCanceled& canceled) {
        if (canceled.IsCausedBy(token))
            co_return;
        throw;
    }
    if (_manager->GetSessionState() != SessionState::Connected) {
        Log::Warning(Logs::Provider, "dropped the event {}: the kit session is {}, Connected is needed", name,
                     NameOf(_manager->GetSessionState()));
        co_return;
    }
    try {
        // Read before the payload is moved into the event, for the log line after it.
        const auto length = jsonPayload.size();
        _manager->SendEvent({name, std::move(jsonPayload)});
        Log::Info(Logs::Provider, "dispatched the event {} ({} characters)", name, length);
    } catch (const std::exception& error) {
        Log::Error(Logs::Provider, "sending the event {} failed: {}", name, error.what());
    }
}

// Puts the kit's camera in first person on solid black, and back again. Without a camera the mode
// flag stays as it was, so a later call with the same value tries again.
void KitStreamingProvider::SetPlayerMode(bool enabled)
{
    if (enabled == _playerModeActive)
        return;
    auto* camera = StreamKit::StreamingCamera::Instance();
    if (!camera) {
        Log::Warning(Logs::Provider, "player mode skipped, the kit has no camera");
        return;
    }
    auto& engineCamera = camera->Camera();
    // A copy, which takes effect only through UpdateSettings; engineCamera is a reference, so its
    // fields change directly.
    auto settings = camera->Settings();
    if (enabled) {
        // Taken before anything is overwritten and kept afterwards, so the off branch can read it
        // unchecked: the mode is only active once this has been filled.
        if (!_savedCamera)
            _savedCamera = SavedCamera{engineCamera.Clear, engineCamera.Background, settings.View};
        settings.View = StreamKit::CameraView::FirstPerson;
        camera->UpdateSettings(settings);
        engineCamera.Clear = StreamKit::ClearMode::SolidColor;
        engineCamera.Background = {0, 0, 0, 1};
        Log::Debug(Logs::Provider, "player mode on; the saved view is {}", NameOf(_savedCamera->View));
    } else {
        settings.View = _savedCamera->View;
        camera->UpdateSettings(settings);
        engineCamera.Clear = _savedCamera->Clear;
        engineCamera.Background = _savedCamera->Background;
        Log::Debug(Logs::Provider, "player mode off; the view is {} again", NameOf(_savedCamera->View));
    }
    _playerModeActive = enabled;
}

void KitStreamingProvider::OnSessionStateChanged(SessionState state)
{
    Log::Info(Logs::Provider, "session {} {}", NameOf(state),
              _manager->SessionId().empty() ? "(none)" : Log::ShortId(_manager->SessionId()));
    // Subscribers hear of the new state before the caller awaiting the start is answered.
    StateChanged.Raise(Map(state));
    Diag(fmt::format("session={}/{}", NameOf(state), Short(_manager->SessionId())));
    if (state == SessionState::Connected)
        Complete(_sessionStart, _manager->SessionId());
    else if (state == SessionState::Error)
        Fail(_sessionStart, "The kit session reached the Error state");
}

// Fails a session start that is pending; at other times the error is only logged and reported, and
// State keeps following the kit.
void KitStreamingProvider::OnSessionError(const std::string& text)
{
    Log::Warning(Logs::Provider, "session error: {}", text);
    Diag("SESSION-ERROR=" + text);
    Fail(_sessionStart, "Session error: " + text);
}

void KitStreamingProvider::OnStreamingStateChanged(CaptureState state)
{
    Log::Info(Logs::Provider, "stream {}", NameOf(state));
    Diag(fmt::format("stream={}/{}", NameOf(state), Short(_manager->StreamingSessionId())));
    switch (state) {
    case CaptureState::Capturing:
        // Raised before the pending start is settled. RaiseStreamingState catches a subscriber's
        // std::exception, so the awaiting caller still gets its answer.
        RaiseStreamingState(true, _manager->StreamingSessionId());
        Complete(_streamingStart, true);
        // The flag is cleared before StopStreaming runs, so the deferred stop is carried out once,
        // even if the kit calls back from inside it.
        if (std::exchange(_stopWhenCapturing, false)) {
            Log::Info(Logs::Provider, "carrying out the stop that came while the stream was starting");
            _manager->StopStreaming();
        }
        break;
    case CaptureState::Idle:
        RaiseStreamingState(false, {});
        Complete(_streamingStop, true);
        break;
    case CaptureState::Error:
        RaiseStreamingState(false, {});
        // Either request may be waiting when the stream fails, so both slots are failed; an empty
        // one is skipped.
        Fail(_streamingStart, "The stream reached the Error state");
        Fail(_streamingStop, "The stream reached the Error state");
        break;
    default: break;
    }
}

void KitStreamingProvider::OnRecordingStateChanged(CaptureState state)
{
    Log::Info(Logs::Provider, "recording {} {}", NameOf(state), OrNone(_manager->RecordingId()));
    Diag(fmt::format("rec={}/{}/onStream={}", NameOf(state), Short(_manager->RecordingId()),
                     Short(_manager->RecordingStreamingSessionId())));
    switch (state) {
    case CaptureState::Capturing:
        // A resumed or newly started recording replaces the remembered id here, as soon as the kit
        // confirms that it captures.
        _lastRecordingId = _manager->RecordingId();
        Complete(_recordingStart, true);
        break;
    case CaptureState::Idle: Complete(_recordingStop, _lastRecordingId); break;
    case CaptureState::Error:
        Fail(_recordingStart, "The recording reached the Error state");
        Fail(_recordingStop, "The recording reached the Error state");
        break;
    default: break;
    }
}

void KitStreamingProvider::OnStreamRecovery(RecoveryState state)
{
    Log::Info(Logs::Provider, "stream recovery {}", NameOf(state));
    Diag(fmt::format("RECOVERY={}", NameOf(state)));
    // Only the two final outcomes reach subscribers; other recovery states stay in the log and the
    // diagnostics.
    if (state == RecoveryState::Succeeded)
        StreamRecoveryCompleted.Raise(true);
    else if (state == RecoveryState::Failed)
        StreamRecoveryCompleted.Raise(false);
}

// Reports only. Pending stream requests are settled by the stream's own state change, not by this
// text.
void KitStreamingProvider::OnPipelineError(const std::string& text)
{
    Log::Error(Logs::Provider, "pipeline error: {}", text);
    Diag("PIPELINE-ERROR=" + text);
}

// Reads and raises in separate try blocks, so that the log tells a text that could not be parsed
// from a subscriber that threw. Text that yields no command is dropped after the first log line.
void KitStreamingProvider::HandleTextEvent(const std::string& text)
{
    if (text.empty())
        return;
    Log::Info(Logs::Provider, "text event received: {}", text);
    std::optional<RemoteCommand> command;
    try {
        command = ReadRemoteCommand(text);
    } catch (const std::exception& error) {
        Log::Warning(Logs::ViviruZIRemote, "Failed to parse text event '{}': {}", text, error.what());
        return;
    }
    if (!command || !CommandReceived.HasSubscribers())
        return;
    try {
        CommandReceived.Raise(*command);
    } catch (const std::exception& error) {
        Log::Error(Logs::ViviruZIRemote, "CommandReceived subscriber threw: {}", error.what());
    }
}

// Diagnostics come in the middle of the state handlers, before pending tasks are settled, so
// anything a subscriber throws is swallowed here to let the handler finish.
void KitStreamingProvider::Diag(const std::string& milestone)
{
    try {
        DiagnosticEvent.Raise(milestone);
    } catch (...) {
        // A subscriber's failure is not the kit's.
    }
}

void KitStreamingProvider::RaiseStreamingState(bool streaming, const std::string& streamingId)
{
    try {
        StreamingStateChanged.Raise(streaming, streamingId);
    } catch (const std::exception& error) {
        Log::Warning(Logs::Provider, "a StreamingStateChanged subscriber threw: {}", error.what());
    }
}

} // namespace ViviruZI::Remote
