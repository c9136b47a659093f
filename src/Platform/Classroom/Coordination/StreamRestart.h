#pragma once

#include "Platform/Classroom/Coordination/ClassroomSession.h"

namespace ViviruZI::Platform {

/// Brings back the stream of a run that the kit could not recover by itself, continuing its recording if it can.
class StreamRestart : public std::enable_shared_from_this<StreamRestart> {
public:
    static constexpr auto PostRebuildProduceGrace = 3s;
    static constexpr auto RecordingIdleTimeout = 5s;

    explicit StreamRestart(std::shared_ptr<ClassroomSession> session)
        : _session(std::move(session)), _provider(_session->Provider)
    {
    }

    /// Rebuilds the session as well when that is gone.
    Task<void> RestartStreamInSessionAsync(CancellationToken ct);
    Task<bool> WaitForVideoProducingAsync(CancellationToken ct, Duration grace) const;

private:
    Task<void> RebuildEverythingAfterResumeAsync(CancellationToken ct);
    Task<void> PauseRecording(CancellationToken ct);
    Task<void> ResumeRecording(std::string_view occasion, CancellationToken ct) const;
    void WarnIfOrphaned(std::string_view occasion) const;

    std::shared_ptr<ClassroomSession> _session;
    const std::shared_ptr<IRemoteStreamingProvider> _provider;
};

} // namespace ViviruZI::Platform
