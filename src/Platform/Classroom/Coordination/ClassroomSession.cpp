/*
 * Opens a kit session for a cohort and supplies the waiting and failure handling that the other
 * coordinator parts share. Opening runs in a fixed order: the cohort token initialises the
 * provider, the provider starts a session, and the session's id goes to the platform. Cancellation
 * leaves these coroutines as an exception, while an ordinary failure to open gives an empty id.
 */
#include "Platform/Classroom/Coordination/ClassroomSession.h"

#include "Core/Async/Waits.h"
#include "Core/Text/TypeName.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

ClassroomSession::ClassroomSession(std::shared_ptr<ICohortService> cohorts,
                                   std::shared_ptr<IRemoteStreamingProvider> provider)
    : Cohorts(std::move(cohorts)), Provider(std::move(provider))
{
}

std::string ClassroomSession::ProviderName() const
{
    // Applied to a reference to a polymorphic object, typeid gives the dynamic type, so the log
    // names the concrete provider and not the interface.
    const IRemoteStreamingProvider& provider = *Provider;
    return ShortTypeName(typeid(provider));
}

Task<std::string> ClassroomSession::OpenProviderSessionAsync(CohortData cohort, CancellationToken ct)
{
    const Result<std::string> token = co_await Cohorts->CreateCohortTokenAsync(ct);
    // Checked before the result is read, so that a cancelled fetch ends as a cancellation and is
    // not logged as a failed one.
    ct.ThrowIfCancellationRequested();
    if (!token.IsSuccess) {
        Log::Warning(Logs::Coordinator, "token fetch failed: {}", token.Error);
        co_return "";
    }

    Log::Info(Logs::Coordinator, "token acquired, initialising provider={}", ProviderName());
    co_await Provider->InitializeAsync(token.Value, cohort.Uuid, ct);
    Log::Info(Logs::Coordinator, "calling StartSessionAsync on {}", ProviderName());
    const std::string sessionId = co_await Provider->StartSessionAsync(ct);
    ct.ThrowIfCancellationRequested();
    if (sessionId.empty()) {
        Log::Warning(Logs::Coordinator,
                     "provider {} returned an empty sessionId (this almost always means the "
                     "NullStreamingProvider is "
                     "active — the streaming kit was not installed at boot)",
                     ProviderName());
        co_return "";
    }

    const Result<> connected = co_await Cohorts->ConnectCohortAsync(sessionId, ct);
    ct.ThrowIfCancellationRequested();
    // A failed connect is only logged: the kit's session is open by now, so its id is still
    // returned.
    if (!connected.IsSuccess)
        Log::Warning(Logs::Coordinator, "connectCohort failed: {}", connected.Error);
    co_return sessionId;
}

Task<void> ClassroomSession::StopRecordingForGood()
{
    co_await Provider->StopRecordingAsync({});
}

Task<bool> ClassroomSession::WaitFor(std::function<bool()> condition, Duration limit, CancellationToken ct)
{
    // The condition is tested before the limit, so even a zero limit tests it once. With 6s and
    // steps of 250ms there are up to 24 delays and 25 tests. The sum counts the delays asked for,
    // not time measured on a clock.
    for (Duration waited = 0s; !condition(); waited += PipelinePollInterval) {
        if (waited >= limit)
            co_return false;
        co_await Delay(PipelinePollInterval, ct);
    }
    co_return true;
}

Task<bool> ClassroomSession::WaitForPipelineSettledAsync(CancellationToken ct) const
{
    // The lambda holds its own shared_ptr to the provider, so the polling does not depend on this
    // object staying alive.
    return WaitFor([provider = Provider] { return !provider->IsPipelineBusy(); }, PipelineSettleTimeout, ct);
}

Task<void> ClassroomSession::Attempt(std::function<Task<void>()> step, std::string warning, CancellationToken ct)
{
    try {
        co_await step();
    } catch (const std::exception& error) {
        if (!ct.IsCancellationRequested())
            Log::Warning(Logs::Coordinator, "{}: {}", warning, error.what());
    }
    // Runs after success as well as after a caught failure, so a caller never goes on to its next
    // step with a cancelled token.
    ct.ThrowIfCancellationRequested();
}

} // namespace ViviruZI::Platform
