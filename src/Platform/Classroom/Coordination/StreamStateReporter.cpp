#include "Platform/Classroom/Coordination/StreamStateReporter.h"

#include "Core/Async/Waits.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

void StreamStateReporter::OnProviderStreamingStateChanged(bool streaming, const std::string& streamingId)
{
    const StreamState announced{streaming, streamingId};
    _session->Trail.Diag(fmt::format("stream-report {} id={}", announced.Word(), IdOr(streamingId, "-")));
    if (!_session->CurrentCohort)
        return;
    _desired = announced;
    if (_pump.IsCompleted())
        _pump = PumpStreamReportAsync();
}

Task<void> StreamStateReporter::PumpStreamReportAsync()
{
    int failures = 0;
    while (_session->CurrentCohort && _reported != _desired) {
        if (co_await Deliver(_desired)) {
            failures = 0;
        } else if (++failures < StreamReportMaxAttempts) {
            co_await Delay(StreamReportRetryDelay);
        } else {
            Log::Error(Logs::Coordinator, "{}",
                       fmt::format("gave up reporting the stream state after {} attempts — the dashboard may show "
                                   "this device as {} until the next transition",
                                   failures, _reported && _reported->Streaming ? "streaming" : "idle"));
            break;
        }
    }
}

Task<bool> StreamStateReporter::Deliver(StreamState state)
{
    try {
        const Result<> report = co_await _session->Cohorts->UpdateStreamStateAsync(state.Streaming, state.Id);
        if (report.IsSuccess) {
            _reported = state;
            Log::Info(Logs::Coordinator, "reported stream {} to the backend (streamingId={})", state.Word(),
                      IdOr(state.Id));
        } else {
            Log::Warning(Logs::Coordinator, "could not report the stream state: {}", report.Error);
        }
        co_return report.IsSuccess;
    } catch (const std::exception& error) {
        Log::Error(Logs::Coordinator, "exception while reporting the stream state");
        Log::Exception(Logs::Plain, error);
        co_return false;
    }
}

} // namespace ViviruZI::Platform
