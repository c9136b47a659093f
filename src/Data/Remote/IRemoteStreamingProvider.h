#pragma once

#include <cstdint>
#include <string>

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Data/Remote/NetState.h"
#include "Data/Remote/RemoteCommand.h"

namespace ViviruZI::inline Data {

/// The seam between the classroom coordinator, which decides when to connect, stream and record, and the streaming
/// kit that does it. An id is empty when there is none. A failure is thrown by the pending operation and also shows
/// in the state events; a subscriber that throws is logged and does not stop the provider.
class IRemoteStreamingProvider {
public:
    virtual ~IRemoteStreamingProvider() = default;

    virtual NetState State() const = 0;
    virtual std::string CurrentSessionId() const = 0;
    virtual std::string CurrentRecordingId() const = 0;
    virtual std::string CurrentStreamingId() const = 0;

    virtual bool IsStreaming() const = 0;
    /// The capture pipeline is starting or stopping; callers poll until it settles.
    virtual bool IsPipelineBusy() const = 0;
    virtual std::string PipelineState() const = 0;
    virtual bool IsProducingVideo() const = 0;
    /// -1 before the first frame.
    virtual std::int64_t MsSinceLastVideoFrame() const = 0;

    virtual bool IsRecording() const = 0;
    /// The last recording of this session that ran, else the one that the kit holds as paused.
    virtual std::string PausedRecordingId() const = 0;
    /// The kit holds a recording whose stream is gone, as happens when the device has slept.
    virtual bool IsRecordingOrphaned() const = 0;

    /// All of the above in one line, for the log.
    virtual std::string DiagnosticSnapshot() const = 0;

    /// Hands over what the next session needs. Throws `std::invalid_argument` when either is empty.
    virtual Task<> InitializeAsync(std::string bearerToken, std::string cohortUuid, CancellationToken token) = 0;
    /// Gives the session's id once it is connected, reusing a session of the same cohort and closing one of another.
    /// An empty id means that no streaming is available. Throws `std::logic_error` before `InitializeAsync`.
    virtual Task<std::string> StartSessionAsync(CancellationToken token) = 0;
    /// Stops the recording and the stream, and forgets the cohort and the last recording. Never fails.
    virtual Task<> EndSessionAsync(CancellationToken token) = 0;

    /// Completes when the stream captures. Throws `std::logic_error` without a connected session.
    virtual Task<> StartStreamingAsync(CancellationToken token) = 0;
    /// A stream that is still starting is waited for first.
    virtual Task<> StopStreamingAsync(CancellationToken token) = 0;

    virtual Task<> StartRecordingAsync(CancellationToken token) = 0;
    virtual Task<> PauseRecordingAsync(CancellationToken token) = 0;
    /// Does nothing for an empty id or while recording.
    virtual Task<> ResumeRecordingAsync(std::string recordingId, CancellationToken token) = 0;
    /// Gives the id of the recording that was stopped or, when none runs, of the last one.
    virtual Task<std::string> StopRecordingAsync(CancellationToken token) = 0;

    /// Never fails: without a connected session the event is dropped.
    virtual Task<> SendCustomEventAsync(std::string name, std::string jsonPayload, CancellationToken token) = 0;

    /// Streams the first-person view over black while a scenario plays, and restores the earlier view afterwards.
    virtual void SetPlayerMode(bool enabled) = 0;

    Event<NetState> StateChanged;
    Event<const RemoteCommand&> CommandReceived;
    /// Whether the kit's own recovery after a resume brought the stream back.
    Event<bool> StreamRecoveryCompleted;
    /// Whether the stream captures and, if so, its id.
    Event<bool, const std::string&> StreamingStateChanged;
    /// Short milestones for the coordinator's diagnostic trail.
    Event<const std::string&> DiagnosticEvent;
};

} // namespace ViviruZI::inline Data
