#pragma once

#include "Data/Remote/IRemoteStreamingProvider.h"
#include "StreamKit/EnterpriseManager.h"

#include <memory>
#include <optional>
#include <string>

namespace ViviruZI::Remote {

/// The classroom's streaming channel over the streaming kit: it maps the kit's states to the provider's, turns the
/// kit's callbacks into completed tasks and events, reads the trainer's text commands and frames the kit's camera
/// for a run. Main thread only.
class KitStreamingProvider final : public IRemoteStreamingProvider,
                                   public std::enable_shared_from_this<KitStreamingProvider> {
public:
    static constexpr int StreamingStartSettleTimeoutMs = 10000;
    static constexpr int StreamingStatePollMs = 250;

    /// Throws `std::invalid_argument` naming a missing component.
    KitStreamingProvider(std::shared_ptr<StreamKit::EnterpriseManager> manager, StreamKit::EnterpriseEvents* enterprise,
                         StreamKit::EngineEvents* engine);
    ~KitStreamingProvider() override;

    static NetState Map(StreamKit::SessionState state);

    NetState State() const override { return Map(_manager->GetSessionState()); }
    std::string CurrentSessionId() const override { return _manager->SessionId(); }
    std::string CurrentRecordingId() const override { return _manager->RecordingId(); }
    std::string CurrentStreamingId() const override { return _manager->StreamingSessionId(); }
    bool IsStreaming() const override { return _manager->StreamingState() == StreamKit::CaptureState::Capturing; }
    bool IsPipelineBusy() const override { return _manager->IsPipelineBusy(); }
    std::string PipelineState() const override;
    bool IsProducingVideo() const override { return _manager->IsProducingVideo(); }
    std::int64_t MsSinceLastVideoFrame() const override { return _manager->MsSinceLastVideoFrame(); }
    bool IsRecording() const override { return _manager->RecordingState() == StreamKit::CaptureState::Capturing; }
    std::string PausedRecordingId() const override;
    bool IsRecordingOrphaned() const override { return _manager->IsRecordingOrphaned(); }
    std::string DiagnosticSnapshot() const override;

    Task<> InitializeAsync(std::string bearerToken, std::string cohortUuid, CancellationToken token) override;
    Task<std::string> StartSessionAsync(CancellationToken token) override;
    Task<> EndSessionAsync(CancellationToken token) override;
    Task<> StartStreamingAsync(CancellationToken token) override;
    Task<> StopStreamingAsync(CancellationToken token) override;
    Task<> StartRecordingAsync(CancellationToken token) override;
    Task<> PauseRecordingAsync(CancellationToken token) override;
    Task<> ResumeRecordingAsync(std::string recordingId, CancellationToken token) override;
    Task<std::string> StopRecordingAsync(CancellationToken token) override;
    Task<> SendCustomEventAsync(std::string name, std::string jsonPayload, CancellationToken token) override;
    void SetPlayerMode(bool enabled) override;

    /// Removes the kit's listeners; once.
    void Dispose();

private:
    /// One operation of a kind that the kit answers later through a callback.
    template <typename T>
    struct Pending {
        std::optional<TaskCompletionSource<T>> Source;
        Subscription Cancellation;
    };

    template <typename T>
    static Task<T> Begin(Pending<T>& pending, const CancellationToken& token);
    template <typename T, typename... Value>
    static void Complete(Pending<T>& pending, Value&&... value);
    template <typename T>
    static void Fail(Pending<T>& pending, const std::string& reason);

    void OnSessionStateChanged(StreamKit::SessionState state);
    void OnSessionError(const std::string& text);
    void OnStreamingStateChanged(StreamKit::CaptureState state);
    void OnRecordingStateChanged(StreamKit::CaptureState state);
    void OnStreamRecovery(StreamKit::RecoveryState state);
    void OnPipelineError(const std::string& text);
    void HandleTextEvent(const std::string& text);
    void Diag(const std::string& milestone);
    void RaiseStreamingState(bool streaming, const std::string& streamingId);
    Task<> WaitForStartThenStop(CancellationToken token);

    std::shared_ptr<StreamKit::EnterpriseManager> _manager;
    Subscriptions _listeners;

    Pending<std::string> _sessionStart;
    /// The cohort that the pending session start is for, so that a second start for it shares the first.
    std::string _sessionStartCohort;
    Pending<bool> _streamingStart;
    Pending<bool> _streamingStop;
    Pending<bool> _recordingStart;
    Pending<std::string> _recordingStop;

    std::optional<std::string> _pendingCohortUuid;
    std::optional<std::string> _sessionCohortUuid;
    std::string _lastRecordingId;
    /// A stop that came while the stream was still starting, and outlasted the wait for it.
    bool _stopWhenCapturing = false;
    bool _disposed = false;

    bool _playerModeActive = false;
    struct SavedCamera {
        StreamKit::ClearMode Clear;
        Engine::Color Background;
        StreamKit::CameraView View;
    };
    std::optional<SavedCamera> _savedCamera;
};

} // namespace ViviruZI::Remote
