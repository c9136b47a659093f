#pragma once

#include "Platform/Classroom/Coordination/ClassroomSession.h"

namespace ViviruZI::Platform {

/// Keeps the dashboard's idea of the stream in step with the kit's: one report at a time, always the newest state.
class StreamStateReporter : public std::enable_shared_from_this<StreamStateReporter> {
public:
    static constexpr int StreamReportMaxAttempts = 5;
    static constexpr auto StreamReportRetryDelay = 2s;

    explicit StreamStateReporter(std::shared_ptr<ClassroomSession> session) : _session(std::move(session)) {}

    void OnProviderStreamingStateChanged(bool streaming, const std::string& streamingId);

private:
    struct StreamState {
        bool Streaming = false;
        std::string Id;

        const char* Word() const { return Streaming ? "START" : "STOP"; }
        bool operator==(const StreamState&) const = default;
    };

    Task<void> PumpStreamReportAsync();
    Task<bool> Deliver(StreamState state);

    std::shared_ptr<ClassroomSession> _session;
    StreamState _desired;
    std::optional<StreamState> _reported;
    Task<void> _pump;
};

} // namespace ViviruZI::Platform
