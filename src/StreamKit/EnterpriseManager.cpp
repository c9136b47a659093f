/*
 * Runs one session with the streaming service, and within it a stream of encoded pictures and a
 * recording. The public calls check and change the state at once, then start coroutines whose
 * outcome comes back as events. Two cancellation sources bound that work: renewing `_session` or
 * `_stream` makes calls under the older token give way, so code that resumes after a wait checks
 * its token before it touches the state. A recording's pause or stop is kept in `_recordingEnd`,
 * and whatever must not overtake it on the way to the service waits for it first.
 */
#include "StreamKit/EnterpriseManager.h"

#include "Core/Async/Combinators.h"
#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "Engine/Runtime/Runtime.h"
#include "StreamKit/LogCategories.h"
#include "StreamKit/PictureSource.h"
#include "StreamKit/ServiceLink.h"

#include <stdexcept>

namespace ViviruZI::StreamKit {

namespace {

/// Owned by whoever made it; the kit only knows whether it is still there.
std::weak_ptr<EnterpriseManager> current;
// Points into the living manager, which sets it when made and clears it when destroyed; null in
// between.
StreamingCamera* currentCamera = nullptr;

/// Two pictures on their way at most: more would only sit in a slow link and age.
constexpr int UploadLimit = 2;
constexpr auto ProducingWindow = 1s;
constexpr auto MessageRetry = 1s;
/// The longest that the recording's pause or stop is waited for, and that a session's close or a stream's stop waits
/// for it in turn.
constexpr auto RecordingEndLimit = 5s;

/// Whatever a failed call of the service says, for a callback's text.
std::string Reason(const std::exception& error)
{
    return error.what();
}

} // namespace

StreamingCamera* StreamingCamera::Instance()
{
    return currentCamera;
}

// Throws `std::logic_error` while an earlier manager is still owned by someone. Once its last
// owner lets go, a new one can be made.
std::shared_ptr<EnterpriseManager> EnterpriseManager::Create(KitSettings settings)
{
    if (!current.expired())
        throw std::logic_error("There is a streaming kit manager already");
    // The constructor is private, which `std::make_shared` could not call.
    std::shared_ptr<EnterpriseManager> manager(new EnterpriseManager(std::move(settings)));
    current = manager;
    return manager;
}

std::shared_ptr<EnterpriseManager> EnterpriseManager::Current()
{
    return current.lock();
}

// The link reads `_settings`, since the parameter has been moved from by then. `_settings` must
// therefore stay declared before `_link`.
EnterpriseManager::EnterpriseManager(KitSettings settings)
    : _settings(std::move(settings)), _link(std::make_shared<ServiceLink>(_settings.ServiceUrl))
{
    currentCamera = &_camera;
    _pipeline = PipelineLifecycle::Ready;
    // Without a runtime nothing is followed, and the host has to call `OnApplicationPause` itself.
    if (Engine::Runtime::Exists())
        _pauses =
            Engine::Runtime::Current().OnPauseChanged.Subscribe([this](bool paused) { OnApplicationPause(paused); });
}

EnterpriseManager::~EnterpriseManager()
{
    _session.Cancel();
    _stream.Cancel();
    // Cleared only while it is still this manager's own, so that the camera of another one stays
    // in place.
    if (currentCamera == &_camera)
        currentCamera = nullptr;
}

void EnterpriseManager::SetBearerToken(std::string token)
{
    _link->SetBearerToken(std::move(token));
}

void EnterpriseManager::CreateSession(std::string sessionId, std::string cohortId)
{
    // The old session is ended here at once. The service hears of it in the background, while the
    // new session is already being opened.
    if (_sessionState == SessionState::Connecting || _sessionState == SessionState::Connected)
        CloseSession(true);
    // Sessions are made new each time; an id to rejoin is not kept by the service.
    (void)sessionId;
    SetSessionState(SessionState::Connecting);
    Connect(std::move(cohortId), _session.Renew()).Forget();
}

Task<> EnterpriseManager::Connect(std::string cohortId, CancellationToken token)
{
    try {
        const auto answer = co_await _link->Call("sessions", JsonObject{{"cohortId", cohortId}}, token);
        // The answer may come after the session was closed or replaced, and must then not
        // overwrite the newer state.
        if (token.IsCancellationRequested())
            co_return;
        // Set before the state changes, so that a handler of `Connected` can already start a
        // stream, whose path needs the id.
        _sessionId = answer["sessionId"].ToText();
        SetSessionState(SessionState::Connected);
        ReadMessages(_sessionId, token).Forget();
    } catch (const OperationCanceled&) {
    } catch (const std::exception& error) {
        if (!token.IsCancellationRequested())
            FailSession(Reason(error));
    }
}

/// Waits for what the service has for this device, one long call after another, until the session ends.
Task<> EnterpriseManager::ReadMessages(std::string sessionId, CancellationToken token)
{
    // The highest "seq" seen so far, sent with each call to say where to go on. It never goes
    // back: 7 followed by 5 leaves it at 7.
    std::int64_t after = 0;
    while (!token.IsCancellationRequested()) {
        JsonValue answer;
        // C++ allows no `co_await` in a catch handler, so the handler only sets this and the delay
        // follows behind it.
        bool retry = false;
        try {
            answer = co_await _link->Call(SessionPath("messages"), JsonObject{{"after", after}}, token, 30s);
        } catch (const OperationCanceled&) {
            co_return;
        } catch (const ServiceError& error) {
            if (token.IsCancellationRequested())
                co_return;
            // A status from 1 to 499, such as 404, ends the session for good. Status 0 and those
            // from 500 up count as passing trouble and are tried again after `MessageRetry`.
            if (error.Status() != 0 && error.Status() < 500) {
                FailSession(fmt::format("The streaming service ended the session: {}", error.what()));
                co_return;
            }
            Log::Warning(Logs::StreamKit, "No answer from the streaming service ({}); trying again", error.what());
            retry = true;
        }
        if (retry) {
            co_await Delay(MessageRetry, token);
            continue;
        }
        if (token.IsCancellationRequested() || sessionId != _sessionId)
            co_return;
        for (const auto& message : answer["messages"].AsArray()) {
            after = std::max(after, message["seq"].AsInt64());
            if (message["kind"].ToText() == "text")
                _enterprise.TextEvent.Raise(message["text"].ToText());
        }
        // Looked at last, so that texts which come along with the closing answer are still
        // delivered.
        if (answer["closed"] == JsonValue(true)) {
            FailSession("The streaming service ended the session");
            co_return;
        }
    }
}

void EnterpriseManager::CloseSession(bool silent)
{
    // There is no session to end, but renewing still calls off whatever runs under the old token.
    if (_sessionState == SessionState::Idle || _sessionState == SessionState::Error) {
        _session.Renew();
        return;
    }
    // Built now, because the id is cleared before the call goes out.
    const std::string path = SessionPath("close");
    SetSessionState(SessionState::Disconnecting);
    DropStream(CaptureState::Idle);
    _session.Renew();
    // The id is empty while a session is still connecting, and there is nothing to tell then.
    // Otherwise the call runs without the session's token, which has just been renewed and would
    // cut it off.
    if (!_sessionId.empty())
        TellAfterRecordingEnd(path).Forget();
    _sessionId.clear();
    SetSessionState(SessionState::Idle);
    (void)silent;
}

// Does nothing without a connected session or while a stream is starting or running. It may be
// called while an earlier stream is stopping: `CloseStream` then finds the state changed and
// leaves the new stream alone.
void EnterpriseManager::StartStreaming()
{
    if (_sessionState != SessionState::Connected || _streamingState == CaptureState::Starting ||
        _streamingState == CaptureState::Capturing)
        return;
    SetStreamingState(CaptureState::Starting);
    OpenStream(false, _stream.Renew()).Forget();
}

// Failures are reported through `FailStream` in either case. In a recovery they are thrown on as
// well, so that `Recover` learns of them; otherwise nobody awaits this task.
Task<> EnterpriseManager::OpenStream(bool recovery, CancellationToken token)
{
    _pipeline = PipelineLifecycle::Initializing;
    try {
        const auto answer = co_await _link->Call(SessionPath("stream"), JsonObject{{"recovery", recovery}}, token);
        if (token.IsCancellationRequested())
            co_return;
        _streamingId = answer["streamId"].ToText();
        _source = std::make_unique<PictureSource>(
            _settings, [this](Engine::EncodedPicture picture) { OnPicture(std::move(picture)); });
        // A picture shown before the stream opened is fed now, so a host that shows a single still
        // picture need not show it again.
        if (_shownPicture)
            _source->Feed(_shownPicture);
        // Changed before the event goes out, so that handlers of `Capturing` see the pipeline as
        // streaming.
        _pipeline = PipelineLifecycle::Streaming;
        SetStreamingState(CaptureState::Capturing);
    } catch (const OperationCanceled&) {
        if (recovery)
            throw;
    } catch (const std::exception& error) {
        if (token.IsCancellationRequested())
            co_return;
        FailStream(Reason(error));
        if (recovery)
            throw;
    }
}

void EnterpriseManager::StopStreaming()
{
    if (_streamingState != CaptureState::Starting && _streamingState != CaptureState::Capturing)
        return;
    const std::string sessionId = _sessionId;
    SetStreamingState(CaptureState::Stopping);
    _pipeline = PipelineLifecycle::Stopping;
    // Runs under the session's token, because `CloseStream` renews the stream's own as its first
    // step.
    CloseStream(sessionId, _session.Token()).Forget();
}

Task<> EnterpriseManager::CloseStream(std::string sessionId, CancellationToken token)
{
    _stream.Renew();
    _source.reset();
    // Built before the wait, during which the session may end and its id be cleared.
    const std::string path = SessionPath("stream/stop");
    co_await RecordingEnd();
    // A session's close ends its stream too.
    if (token.IsCancellationRequested())
        co_return;
    try {
        co_await _link->Call(path, JsonObject{}, token);
    } catch (const std::exception& error) {
        Log::Warning(Logs::StreamKit, "The stream's end did not reach the service: {}", error.what());
    }
    // During the waits a new session may have come, or `StartStreaming` may have set the state to
    // `Starting`. What is there now is then no longer this call's to drop.
    if (sessionId != _sessionId || _streamingState != CaptureState::Stopping)
        co_return;
    DropStream(CaptureState::Idle);
}

void EnterpriseManager::StartRecording()
{
    StartRecording(std::string());
}

void EnterpriseManager::StartRecording(std::string recordingId)
{
    if (_recordingState == CaptureState::Starting || _recordingState == CaptureState::Capturing)
        return;
    // A recording needs a running stream. Without one the state goes straight to `Error` and the
    // service is not asked.
    if (_streamingState != CaptureState::Capturing) {
        SetRecordingState(CaptureState::Error);
        return;
    }
    SetRecordingState(CaptureState::Starting);
    // Under the stream's token, so that a recording still being opened gives way when its stream
    // ends.
    OpenRecording(std::move(recordingId), false, _stream.Token()).Forget();
}

Task<> EnterpriseManager::OpenRecording(std::string recordingId, bool recovery, CancellationToken token)
{
    try {
        // A pause still on its way would end what this starts.
        co_await RecordingEnd();
        // The stream may have ended during the wait. Throwing takes the same way out as a
        // cancelled call, which a recovery passes on to `Recover`.
        token.ThrowIfCancellationRequested();
        const JsonValue body = recordingId.empty() ? JsonObject{} : JsonObject{{"recordingId", recordingId}};
        const auto answer = co_await _link->Call(SessionPath("recording"), body, token);
        if (token.IsCancellationRequested())
            co_return;
        _recordingId = answer["recordingId"].ToText();
        _recordingStreamId = _streamingId;
        _pausedRecordingId.clear();
        _recordingOrphaned = false;
        // Lets the recording begin with a picture that stands alone, instead of one that refers to
        // pictures before it.
        if (_source)
            _source->RequestKeyPicture();
        SetRecordingState(CaptureState::Capturing);
    } catch (const OperationCanceled&) {
        if (recovery)
            throw;
    } catch (const std::exception& error) {
        if (token.IsCancellationRequested())
            co_return;
        _engine.StreamingPipelineError.Raise(fmt::format("The recording could not start: {}", error.what()));
        SetRecordingState(CaptureState::Error);
        if (recovery)
            throw;
    }
}

void EnterpriseManager::PauseRecording()
{
    if (_recordingState != CaptureState::Capturing)
        return;
    // Kept so that the application can carry the recording on by handing this id to
    // `StartRecording`.
    _pausedRecordingId = _recordingId;
    _recordingId.clear();
    _recordingStreamId.clear();
    // Stored before the state changes: a handler of `Idle` that starts a recording at once then
    // waits for this pause in `OpenRecording`. The other way round, the late pause could end the
    // new recording.
    _recordingEnd = EndRecording(SessionPath("recording/pause"));
    SetRecordingState(CaptureState::Idle);
}

void EnterpriseManager::StopRecording()
{
    if (_recordingState != CaptureState::Capturing)
        return;
    // Must come before `EndRecording`, which turns only a `Stopping` recording into an idle one.
    SetRecordingState(CaptureState::Stopping);
    const std::string path = SessionPath("recording/stop");
    _recordingId.clear();
    _recordingStreamId.clear();
    _pausedRecordingId.clear();
    _recordingEnd = EndRecording(path);
}

Task<> EnterpriseManager::EndRecording(std::string path)
{
    // Not under the session's token: the session's close waits for this call instead of cutting it off.
    co_await Tell(std::move(path), {}, RecordingEndLimit);
    // After a pause the state is `Idle` already. After a stop, a new `StartRecording` may have
    // moved it to `Starting` meanwhile, and that must stand.
    if (_recordingState == CaptureState::Stopping)
        SetRecordingState(CaptureState::Idle);
}

Task<> EnterpriseManager::RecordingEnd()
{
    // Copied: a later pause or stop may take its place meanwhile.
    if (auto pending = _recordingEnd)
        co_await WhenSettled(std::move(*pending));
}

Task<> EnterpriseManager::TellAfterRecordingEnd(std::string path)
{
    co_await RecordingEnd();
    co_await Tell(std::move(path), {});
}

// Failures are logged and not thrown, so whoever awaits this goes on even when the service cannot
// be reached.
Task<> EnterpriseManager::Tell(std::string path, CancellationToken token, std::chrono::milliseconds timeout)
{
    try {
        co_await _link->Call(path, JsonObject{}, token, timeout);
    } catch (const OperationCanceled&) {
    } catch (const std::exception& error) {
        Log::Warning(Logs::StreamKit, "{} did not reach the service: {}", path, error.what());
    }
}

// The missing session is thrown to the caller at once, unlike the failures that arrive as events.
// Nobody waits for the call itself, which ends with the session.
void EnterpriseManager::SendEvent(KitEvent event)
{
    if (_sessionState != SessionState::Connected)
        throw std::logic_error("A custom event needs a connected session");
    _link->Call(SessionPath("events"), JsonObject{{"name", event.Name}, {"payload", event.Payload}}, _session.Token())
        .Forget();
}

void EnterpriseManager::OnApplicationPause(bool paused)
{
    if (paused) {
        // Only a running stream is put to sleep. Its state stays `Capturing` through the sleep, so
        // no event tells of it.
        if (_streamingState != CaptureState::Capturing)
            return;
        // The capture and the encoder stop with the device; the service keeps the session.
        _asleepStreaming = true;
        _asleepRecording.reset();
        if (_recordingState == CaptureState::Capturing) {
            // The id is also left in `_recordingId`, as the service has not been told to pause or
            // stop the recording.
            _asleepRecording = _recordingId;
            _recordingOrphaned = true;
        }
        _stream.Renew();
        _source.reset();
        _pipeline = PipelineLifecycle::Ready;
        return;
    }
    // The flag is taken and cleared in one step, so a second report of the same wake, or a wake
    // without a sleep before it, does nothing.
    if (!std::exchange(_asleepStreaming, false) || _sessionState != SessionState::Connected)
        return;
    if (!AutoResumeStreamOnAppResume) {
        // A recording that ran is given up here too, but its id moves to `_pausedRecordingId`,
        // from where the application can carry it on.
        DropStream(CaptureState::Idle);
        return;
    }
    Recover(_stream.Renew()).Forget();
}

// Rebuilds the stream after a wake and, if asked to, takes up the recording again. `Started` is
// raised first, then `Succeeded` or `Failed`; a cancelled recovery ends without either.
Task<> EnterpriseManager::Recover(CancellationToken token)
{
    _engine.StreamRecovery.Raise(RecoveryState::Started);
    // Noted now, because `_asleepRecording` is emptied before the failure path needs to know.
    const bool recording = _asleepRecording.has_value();
    try {
        co_await OpenStream(true, token);
        if (_asleepRecording && AutoReattachRecordingOnWake) {
            // Set without an event. Were it left at `Capturing`, the change to `Capturing` after
            // reattaching would count as none and not be reported.
            _recordingState = CaptureState::Idle;
            co_await OpenRecording(*std::exchange(_asleepRecording, std::nullopt), true, token);
        }
        _engine.StreamRecovery.Raise(RecoveryState::Succeeded);
        co_return;
    } catch (const OperationCanceled&) {
        // The session or the stream ended while it was being rebuilt.
        co_return;
    } catch (const std::exception&) {
    }
    // What the sleep left running on the service has been given up here: say so before the failure is reported, so
    // that what the application does about it starts from where the service stands. The recording stays paused
    // there, to be carried on by its id.
    _asleepRecording.reset();
    // Reached when the stream failed, which took the recording with it, or when only the recording
    // failed to reattach. In the second case the stream is still `Capturing`, and the stop below
    // is not sent.
    if (recording && _recordingState != CaptureState::Capturing) {
        _recordingEnd = EndRecording(SessionPath("recording/pause"));
        co_await RecordingEnd();
    }
    if (_streamingState != CaptureState::Capturing && _sessionState == SessionState::Connected)
        co_await Tell(SessionPath("stream/stop"), _session.Token(), RecordingEndLimit);
    _engine.StreamRecovery.Raise(RecoveryState::Failed);
}

// The picture is kept even when no stream is open, for `OpenStream` to feed later. A newer one
// replaces it.
void EnterpriseManager::ShowPicture(Engine::CapturedPixels pixels)
{
    _shownPicture = std::move(pixels);
    if (_source)
        _source->Feed(_shownPicture);
}

void EnterpriseManager::OnPicture(Engine::EncodedPicture picture)
{
    if (_streamingState != CaptureState::Capturing)
        return;
    // Later pictures refer to one dropped, up to the next that stands alone.
    if (_uploadsInFlight >= UploadLimit || (_awaitingKeyPicture && !picture.IsKey)) {
        // With two uploads on their way, a third picture is dropped and a key picture requested.
        // The dependent pictures after it are dropped without asking again. If the requested key
        // picture itself meets a full link, it is lost too, and only then is another one asked
        // for.
        if ((!std::exchange(_awaitingKeyPicture, true) || picture.IsKey) && _source)
            _source->RequestKeyPicture();
        return;
    }
    _awaitingKeyPicture = false;
    // The path names the stream and the token belongs to it, so an upload cannot end up in a later
    // stream.
    Upload(SessionPath(fmt::format("stream/{}/pictures", _streamingId)), std::move(picture.Bytes), picture.ShownAt,
           _stream.Token())
        .Forget();
}

Task<> EnterpriseManager::Upload(std::string path, std::string picture, TimePoint shownAt, CancellationToken token)
{
    // Nothing else resets this count, so each way out has to lower it. One missed would take up a
    // place for good, and after two no picture would be sent.
    ++_uploadsInFlight;
    try {
        const bool kept = co_await _link->SendPicture(std::move(path), std::move(picture), shownAt, token);
        // Lowered before the token is looked at, since an upload of an ended stream has to give
        // its place back as well.
        --_uploadsInFlight;
        if (token.IsCancellationRequested())
            co_return;
        // The time at which the service's answer came, not the one at which the picture was shown.
        if (kept)
            _lastVideoFrame = Clock::Now();
    } catch (const OperationCanceled&) {
        --_uploadsInFlight;
    } catch (const std::exception& error) {
        --_uploadsInFlight;
        // One failed upload fails the whole stream. That renews the stream's token, so a second
        // upload failing after it is not reported again.
        if (!token.IsCancellationRequested())
            FailStream(fmt::format("A picture did not reach the service: {}", error.what()));
    }
}

bool EnterpriseManager::IsPipelineBusy() const
{
    return _pipeline == PipelineLifecycle::Initializing || _pipeline == PipelineLifecycle::Stopping ||
           _pipeline == PipelineLifecycle::TearingDown;
}

// A picture exactly one second old no longer counts.
bool EnterpriseManager::IsProducingVideo() const
{
    return _streamingState == CaptureState::Capturing && _lastVideoFrame &&
           Clock::Now() - *_lastVideoFrame < ProducingWindow;
}

// Counts from the last picture that the service kept, even if that belonged to an earlier stream.
std::int64_t EnterpriseManager::MsSinceLastVideoFrame() const
{
    if (!_lastVideoFrame)
        return -1;
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::Now() - *_lastVideoFrame).count();
}

// Raises the event only for a real change, and after storing it, so that handlers read the new
// state. They may call back into the manager, so callers have their ids and tokens in order
// beforehand.
void EnterpriseManager::SetSessionState(SessionState state)
{
    if (_sessionState == state)
        return;
    _sessionState = state;
    _enterprise.SessionStateChanged.Raise(state);
}

void EnterpriseManager::SetStreamingState(CaptureState state)
{
    if (_streamingState == state)
        return;
    _streamingState = state;
    _engine.StreamingStateChanged.Raise(state);
}

void EnterpriseManager::SetRecordingState(CaptureState state)
{
    if (_recordingState == state)
        return;
    _recordingState = state;
    _engine.RecordingStateChanged.Raise(state);
}

// The stream and the recording end first, then the session's calls. The reason is raised before
// the state turns to `Error`.
void EnterpriseManager::FailSession(const std::string& reason)
{
    DropStream(CaptureState::Error);
    _session.Renew();
    _sessionId.clear();
    _engine.SessionError.Raise(reason);
    SetSessionState(SessionState::Error);
}

void EnterpriseManager::FailStream(const std::string& reason)
{
    _engine.StreamingPipelineError.Raise(reason);
    // Has to be set before `DropStream`, which keeps `Failed` when the stream ends in an error.
    _pipeline = PipelineLifecycle::Failed;
    DropStream(CaptureState::Error);
}

void EnterpriseManager::DropStream(CaptureState streamingEnd)
{
    _stream.Renew();
    _source.reset();
    _asleepStreaming = false;
    // `Failed` outlasts only an end in `Error`. A later drop to `Idle`, such as from closing the
    // session, makes the pipeline `Ready` again.
    if (_pipeline != PipelineLifecycle::Failed || streamingEnd != CaptureState::Error)
        _pipeline = PipelineLifecycle::Ready;
    if (_recordingState == CaptureState::Capturing || _recordingState == CaptureState::Starting) {
        // A recording that is still starting may have no id yet. An id paused earlier is then kept
        // instead of being overwritten with nothing.
        if (!_recordingId.empty())
            _pausedRecordingId = _recordingId;
        _recordingId.clear();
        _recordingStreamId.clear();
        SetRecordingState(streamingEnd == CaptureState::Error ? CaptureState::Error : CaptureState::Idle);
    }
    _streamingId.clear();
    // An idle stream stays idle without an event on a plain close, but a failed session marks it
    // as `Error` too.
    if (_streamingState != CaptureState::Idle || streamingEnd == CaptureState::Error)
        SetStreamingState(streamingEnd);
}

// Uses the id of the moment, so it must be called before `_sessionId` is cleared. With id "s1" and
// "recording/stop" it gives "sessions/s1/recording/stop".
std::string EnterpriseManager::SessionPath(std::string_view rest) const
{
    return fmt::format("sessions/{}/{}", _sessionId, rest);
}

} // namespace ViviruZI::StreamKit
