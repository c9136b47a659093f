#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Core/Subscription.h"
#include "Core/Time/Clock.h"
#include "StreamKit/KitEvents.h"
#include "StreamKit/KitSettings.h"
#include "StreamKit/StreamingCamera.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Graphics/Capture/PictureCapture.h"

namespace ViviruZI::Engine {
struct EncodedPicture;
}

namespace ViviruZI::StreamKit {

class PictureSource;
class ServiceLink;

/// A custom event for the trainer's dashboard: two text slots.
struct KitEvent {
    std::string Name;
    std::string Payload;
};

/// The kit's one object: a session with the class's streaming service, the live stream of the headset's view, its
/// recordings and the text channel. It streams pictures only, never the microphone. Every operation answers at once and
/// reports its outcome through the two event components, on the main thread. Make it with `Create`, which reads the
/// settings before anything starts.
class EnterpriseManager : public std::enable_shared_from_this<EnterpriseManager> {
public:
    static std::shared_ptr<EnterpriseManager> Create(KitSettings settings);
    EnterpriseManager(const EnterpriseManager&) = delete;
    EnterpriseManager& operator=(const EnterpriseManager&) = delete;
    ~EnterpriseManager();

    /// The one that exists, or null.
    static std::shared_ptr<EnterpriseManager> Current();

    void SetEnterpriseAppId(std::string appId) { _appId = std::move(appId); }

    /// After a wake the kit rebuilds the stream inside the session, and reports it through `StreamRecovery`.
    bool AutoResumeStreamOnAppResume = false;
    /// After a wake the kit carries the recording that ran on.
    bool AutoReattachRecordingOnWake = false;

    void SetBearerToken(std::string token);
    /// An empty `sessionId` asks for a new session.
    void CreateSession(std::string sessionId, std::string cohortId);
    /// Ends the session, its stream and its recording here at once, and tells the service afterwards. A silent close
    /// reports no session error.
    void CloseSession(bool silent);
    void StartStreaming();
    void StopStreaming();
    void StartRecording();
    /// Carries on the recording with this id.
    void StartRecording(std::string recordingId);
    void PauseRecording();
    void StopRecording();
    /// Throws `std::logic_error` without a connected session.
    void SendEvent(KitEvent event);

    /// The device went to sleep, or woke. The engine's pause is followed on its own.
    void OnApplicationPause(bool paused);
    /// A picture to stream from now on, for a host whose pictures the kit does not tap, such as a test. Pixels of
    /// the settings' size, bottom row first.
    void ShowPicture(Engine::CapturedPixels pixels);

    SessionState GetSessionState() const { return _sessionState; }
    const std::string& SessionId() const { return _sessionId; }
    const std::string& StreamingSessionId() const { return _streamingId; }
    CaptureState StreamingState() const { return _streamingState; }
    CaptureState RecordingState() const { return _recordingState; }
    const std::string& RecordingId() const { return _recordingId; }
    const std::string& PausedRecordingId() const { return _pausedRecordingId; }
    /// The stream that the recording runs on.
    const std::string& RecordingStreamingSessionId() const { return _recordingStreamId; }
    bool IsPipelineBusy() const;
    PipelineLifecycle Pipeline() const { return _pipeline; }
    /// A picture reached the service within the last second.
    bool IsProducingVideo() const;
    /// -1 before the first picture reached the service.
    std::int64_t MsSinceLastVideoFrame() const;
    /// A recording is held whose stream went with a sleep.
    bool IsRecordingOrphaned() const { return _recordingOrphaned; }

    EnterpriseEvents& Enterprise() { return _enterprise; }
    EngineEvents& Engine() { return _engine; }

private:
    explicit EnterpriseManager(KitSettings settings);

    Task<> Connect(std::string cohortId, CancellationToken token);
    Task<> ReadMessages(std::string sessionId, CancellationToken token);
    Task<> OpenStream(bool recovery, CancellationToken token);
    Task<> CloseStream(std::string sessionId, CancellationToken token);
    Task<> OpenRecording(std::string recordingId, bool recovery, CancellationToken token);
    /// Tells the service of a pause or a stop of the recording; a stopping recording is idle once it was answered.
    Task<> EndRecording(std::string path);
    /// Ends once the recording's pause or stop on its way has been answered, or has given up.
    Task<> RecordingEnd();
    Task<> TellAfterRecordingEnd(std::string path);
    Task<> Tell(std::string path, CancellationToken token,
                std::chrono::milliseconds timeout = std::chrono::seconds(15));
    Task<> Recover(CancellationToken token);
    Task<> Upload(std::string path, std::string picture, TimePoint shownAt, CancellationToken token);
    void OnPicture(Engine::EncodedPicture picture);

    void SetSessionState(SessionState state);
    void SetStreamingState(CaptureState state);
    void SetRecordingState(CaptureState state);
    void FailSession(const std::string& reason);
    void FailStream(const std::string& reason);
    /// Ends the stream and the recording here, without telling the service.
    void DropStream(CaptureState streamingEnd);
    std::string SessionPath(std::string_view rest) const;

    KitSettings _settings;
    std::string _appId;
    std::shared_ptr<ServiceLink> _link;
    StreamingCamera _camera;
    EnterpriseEvents _enterprise;
    EngineEvents _engine;

    SessionState _sessionState = SessionState::Idle;
    std::string _sessionId;
    CaptureState _streamingState = CaptureState::Idle;
    std::string _streamingId;
    CaptureState _recordingState = CaptureState::Idle;
    std::string _recordingId;
    std::string _pausedRecordingId;
    std::string _recordingStreamId;
    PipelineLifecycle _pipeline = PipelineLifecycle::Uninitialized;
    bool _recordingOrphaned = false;
    /// The stream was capturing when the device went to sleep, and the recording with it when this is set.
    std::optional<std::string> _asleepRecording;
    bool _asleepStreaming = false;

    std::unique_ptr<PictureSource> _source;
    Engine::CapturedPixels _shownPicture;
    int _uploadsInFlight = 0;
    /// A picture was dropped, and those that refer to it go too.
    bool _awaitingKeyPicture = false;
    /// The recording's latest pause or stop, on its way to the service or answered.
    std::optional<Task<>> _recordingEnd;
    std::optional<TimePoint> _lastVideoFrame;

    /// Fires when the session ends; every call of the session gives way.
    CancellationTokenSource _session;
    /// Fires when the stream ends.
    CancellationTokenSource _stream;
    Subscription _pauses;
};

} // namespace ViviruZI::StreamKit
