/*
 * Stands in for the streaming kit with answers that hold no state: each query returns a constant,
 * and each operation ignores its arguments, the cancellation token included. Nothing here raises
 * the inherited events, so a subscriber hears nothing from this provider. A completed operation
 * says only that there is nothing to wait for, since the queries answer the same before and after
 * it.
 */
#pragma once

#include "Data/Remote/IRemoteStreamingProvider.h"

namespace ViviruZI::inline Data {

/// The provider of a build without remote streaming: idle for ever, and every operation completes at once.
class NullStreamingProvider : public IRemoteStreamingProvider {
public:
    NetState State() const override { return NetState::Idle; }
    std::string CurrentSessionId() const override { return {}; }
    std::string CurrentRecordingId() const override { return {}; }
    std::string CurrentStreamingId() const override { return {}; }
    bool IsStreaming() const override { return false; }
    // Callers that poll until the pipeline settles can stop at their first look.
    bool IsPipelineBusy() const override { return false; }
    std::string PipelineState() const override { return {}; }
    bool IsProducingVideo() const override { return false; }
    // The interface's value for the time before the first frame, which never comes here.
    std::int64_t MsSinceLastVideoFrame() const override { return -1; }
    bool IsRecording() const override { return false; }
    std::string PausedRecordingId() const override { return {}; }
    bool IsRecordingOrphaned() const override { return false; }
    std::string DiagnosticSnapshot() const override { return {}; }

    Task<> InitializeAsync(std::string, std::string, CancellationToken) override { return CompletedTask(); }
    // The empty id is the interface's sign that no streaming is available, so a caller learns it
    // without an exception.
    Task<std::string> StartSessionAsync(CancellationToken) override { return FromResult(std::string()); }
    Task<> EndSessionAsync(CancellationToken) override { return CompletedTask(); }
    Task<> StartStreamingAsync(CancellationToken) override { return CompletedTask(); }
    Task<> StopStreamingAsync(CancellationToken) override { return CompletedTask(); }
    Task<> StartRecordingAsync(CancellationToken) override { return CompletedTask(); }
    Task<> PauseRecordingAsync(CancellationToken) override { return CompletedTask(); }
    Task<> ResumeRecordingAsync(std::string, CancellationToken) override { return CompletedTask(); }
    Task<std::string> StopRecordingAsync(CancellationToken) override { return FromResult(std::string()); }
    Task<> SendCustomEventAsync(std::string, std::string, CancellationToken) override { return CompletedTask(); }
    void SetPlayerMode(bool) override {}
};

} // namespace ViviruZI::inline Data
