/*
 * Stands in for a streaming kit by keeping session, stream and recording ids in memory. Each
 * scripted operation first passes through Step, which notes the call, waits if the test holds it
 * and throws if a failure is due. Only then does the operation change its ids, so a step that is
 * held or fails leaves the state as it was. The state queries are derived from those ids and from
 * the fields that a test sets directly.
 */
#pragma once

#include "Data/Remote/IRemoteStreamingProvider.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ViviruZI::Testing {

/// A streaming kit whose steps a test can hold up or make fail. Like a real one, it completes a step that it has
/// begun whether or not the caller still wants that.
class ScriptedStreamingProvider final : public IRemoteStreamingProvider,
                                        public std::enable_shared_from_this<ScriptedStreamingProvider> {
public:
    /// The steps taken, by the names of their operations without "Async".
    std::vector<std::string> Calls;
    /// How many more times a step throws.
    std::map<std::string, int> Failures;
    // Tests may set this themselves: any text makes State report a connection, and an empty one
    // makes it idle.
    std::string SessionId;
    bool HasVideo = true;
    bool Busy = false;

    /// The next call of the step waits until `Release`.
    void Hold(std::string step) { _heldStep = std::move(step); }
    // The fresh gate is in place before the old one opens, so a step that is held as a result
    // waits anew. A release that comes before the held step has arrived does not let that step
    // through.
    void Release() { std::exchange(_gate, {}).TrySetResult(); }

    NetState State() const override { return SessionId.empty() ? NetState::Idle : NetState::Connected; }
    std::string CurrentSessionId() const override { return SessionId; }
    std::string CurrentRecordingId() const override { return _recordingId; }
    std::string CurrentStreamingId() const override { return _streamId; }
    bool IsStreaming() const override { return !_streamId.empty(); }
    bool IsPipelineBusy() const override { return Busy; }
    std::string PipelineState() const override { return Busy ? "Starting" : "Idle"; }
    bool IsProducingVideo() const override { return IsStreaming() && HasVideo; }
    std::int64_t MsSinceLastVideoFrame() const override { return -1; }
    bool IsRecording() const override { return !_recordingId.empty(); }
    // The id is also given while the recording still runs, because starting and resuming set both
    // ids.
    std::string PausedRecordingId() const override { return _lastRecordingId; }
    bool IsRecordingOrphaned() const override { return false; }
    std::string DiagnosticSnapshot() const override { return "scripted"; }
    void SetPlayerMode(bool) override {}

    Task<> InitializeAsync(std::string, std::string, CancellationToken) override { return {}; }

    Task<std::string> StartSessionAsync(CancellationToken) override
    {
        co_await Step("StartSession");
        // Counting up gives each session its own id: "session1", then "session2".
        co_return SessionId = fmt::format("session{}", ++_sessions);
    }

    Task<> EndSessionAsync(CancellationToken) override
    {
        co_await Step("EndSession");
        // Streaming ends here without StreamingStateChanged, which only the start and stop steps
        // raise.
        SessionId = _recordingId = _lastRecordingId = _streamId = "";
    }

    Task<> StartStreamingAsync(CancellationToken) override
    {
        co_await Step("StartStreaming");
        // The id is assigned while the arguments are evaluated, so handlers already see
        // IsStreaming as true. A start while streaming is noted in Calls but raises nothing and
        // keeps the id.
        if (!IsStreaming())
            StreamingStateChanged.Raise(true, _streamId = fmt::format("stream{}", ++_streams));
    }

    Task<> StopStreamingAsync(CancellationToken) override
    {
        co_await Step("StopStreaming");
        if (IsStreaming())
            StreamingStateChanged.Raise(false, _streamId = "");
    }

    Task<> StartRecordingAsync(CancellationToken) override
    {
        co_await Step("StartRecording");
        _recordingId = _lastRecordingId = fmt::format("recording{}", ++_recordings);
    }

    Task<> PauseRecordingAsync(CancellationToken) override
    {
        co_await Step("PauseRecording");
        _recordingId.clear();
    }

    Task<> ResumeRecordingAsync(std::string recordingId, CancellationToken) override
    {
        co_await Step("ResumeRecording");
        _recordingId = _lastRecordingId = recordingId;
    }

    Task<std::string> StopRecordingAsync(CancellationToken) override
    {
        co_await Step("StopRecording");
        _recordingId.clear();
        // Pausing clears only _recordingId, so stopping a paused recording still gives its id.
        co_return _lastRecordingId;
    }

    Task<> SendCustomEventAsync(std::string name, std::string payload, CancellationToken) override
    {
        // Name and payload together form the step's name: "greet" with "{}" is noted, held and
        // failed as "greet{}".
        return Step(name + payload);
    }

private:
    Task<> Step(std::string name)
    {
        // The call is noted before the wait, so a test can see that a held step has begun.
        Calls.push_back(name);
        if (name == _heldStep) {
            // Clearing the name makes the hold count for one call only.
            _heldStep.clear();
            co_await _gate.GetTask();
        }
        // This is looked up after the wait, so a failure ordered during a hold still counts. With
        // 2 left, two calls throw and the third succeeds; a step without an entry gets 0 and
        // passes.
        if (int& left = Failures[name]; left > 0) {
            --left;
            throw std::runtime_error(name + " failed");
        }
    }

    std::string _heldStep;
    TaskCompletionSource<> _gate;
    std::string _streamId;
    std::string _recordingId;
    std::string _lastRecordingId;
    int _sessions = 0;
    int _streams = 0;
    int _recordings = 0;
};

} // namespace ViviruZI::Testing
