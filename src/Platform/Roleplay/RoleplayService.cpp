/*
 * Runs AI role-play attempts against the platform's GraphQL interface. Each public method starts a
 * private coroutine and hands it to `Guard`, which supplies the texts for reporting an exception.
 * The coroutine rejects an empty id, sends the request with the user's authorisation, logs the
 * outcome and turns the answer into a `Result`. The attempt id that a start returns is what ending
 * the attempt and fetching its result need.
 */
#include "Platform/Roleplay/RoleplayService.h"

#include "Core/Log.h"
#include "Core/Required.h"
#include "Core/Text/Numbers.h"
#include "Core/Text/Strings.h"
#include "Data/Roleplay/RoleplayErrors.h"
#include "Platform/Internal/Guarded.h"
#include "Platform/LogCategories.h"
#include "Platform/Roleplay/RoleplayQueries.h"

namespace ViviruZI::Platform {
namespace {

// The payload is optional so that a null answer can be told apart from one that says the role-play
// is not available.
struct AvailabilityResponse {
    std::optional<RoleplayAvailability> Payload;
    static JsonMembers<AvailabilityResponse> JsonTable()
    {
        return {{"roleplayAvailability", &AvailabilityResponse::Payload}};
    }
};

// This payload is not optional: `Start` recognises an unusable answer by its empty session token
// or attempt id.
struct StartResponse {
    RoleplayStart Payload;
    static JsonMembers<StartResponse> JsonTable() { return {{"startRoleplayAttempt", &StartResponse::Payload}}; }
};

struct ResultResponse {
    std::optional<RoleplayResult> Payload;
    static JsonMembers<ResultResponse> JsonTable() { return {{"roleplayResult", &ResultResponse::Payload}}; }
};

// Formats an optional value for the log: three stars give "3", and no stars give the text in
// `absent`.
template <class T>
std::string TextOr(const std::optional<T>& value, const char* absent)
{
    return value ? fmt::format("{}", *value) : absent;
}

} // namespace

RoleplayService::RoleplayService(std::shared_ptr<GraphQLClient> graphqlClient)
    : _graphqlClient(Required(std::move(graphqlClient), "graphqlClient"))
{
}

JsonValue RoleplayService::EndVariables(const std::string& attemptId, RoleplayEndReason reason)
{
    // The keys are the variable names declared in `Queries::EndRoleplayAttempt`.
    return JsonObject{{"attemptId", attemptId}, {"reason", WireName(reason)}};
}

// For a start, the two texts are "exception in StartAttemptAsync" and "startRoleplayAttempt
// failed: ". This is no coroutine itself: both texts are formatted before it returns, so the views
// need not outlive the call. `PassOn` keeps a cancellation from being reported as an ordinary
// failure.
template <class T>
Task<Result<T>> RoleplayService::Guard(Task<Result<T>> work, std::string_view method, std::string_view field) const
{
    return Guarded(std::move(work), Logs::RoleplayService, fmt::format("exception in {}", method),
                   fmt::format("{} failed: ", field), OnCancellation::PassOn);
}

Task<Result<RoleplayAvailability>> RoleplayService::GetAvailabilityAsync(std::string scenarioId, CancellationToken ct)
{
    return Guard(FetchAvailability(std::move(scenarioId), ct), "GetAvailabilityAsync", "roleplayAvailability");
}

Task<Result<RoleplayStart>> RoleplayService::StartAttemptAsync(std::string scenarioId, std::string locale,
                                                               CancellationToken ct)
{
    // The locale is normalised before the coroutine gets it: " en " becomes "EN", and one of
    // blanks alone becomes empty, which `Start` treats as no choice.
    return Guard(Start(std::move(scenarioId), ToUpper(Trim(locale)), ct), "StartAttemptAsync", "startRoleplayAttempt");
}

Task<Result<>> RoleplayService::EndAttemptAsync(std::string attemptId, RoleplayEndReason reason, CancellationToken ct)
{
    return Guard(End(std::move(attemptId), reason, ct), "EndAttemptAsync", "endRoleplayAttempt");
}

Task<Result<RoleplayResult>> RoleplayService::GetResultAsync(std::string attemptId, CancellationToken ct)
{
    return Guard(FetchResult(std::move(attemptId), ct), "GetResultAsync", "roleplayResult");
}

// The id is taken by value, as in the other coroutines here, so that the coroutine's own frame
// keeps it alive while the request is awaited.
Task<Result<RoleplayAvailability>> RoleplayService::FetchAvailability(std::string scenarioId, CancellationToken ct)
{
    using Outcome = Result<RoleplayAvailability>;
    if (scenarioId.empty())
        co_return Outcome::Failure("scenarioId is required");

    const JsonValue variables = JsonObject{{"scenarioId", scenarioId}};
    const auto answer = co_await _graphqlClient->ExecuteWithAuthAsync<AvailabilityResponse>(
        Queries::RoleplayAvailability, variables, ct);
    if (!answer.IsSuccess) {
        Log::Warning(Logs::RoleplayService, "roleplayAvailability failed: {}", answer.Error);
        co_return Outcome::FailureOf(answer);
    }
    const auto& availability = answer.Value.Payload;
    // A request can succeed and still carry a null payload; without this check the dereferences
    // below would be undefined. An answer of "not available" is a success and reaches the caller
    // with its reason.
    if (!availability)
        co_return Outcome::Failure("roleplayAvailability came back empty");
    Log::Info(Logs::RoleplayService, "availability={} reason={}", BoolText(availability->Available),
              TextOr(availability->Reason, "-"));
    co_return Outcome::Success(*availability);
}

Task<Result<RoleplayStart>> RoleplayService::Start(std::string scenarioId, std::string locale, CancellationToken ct)
{
    using Outcome = Result<RoleplayStart>;
    if (scenarioId.empty())
        co_return Outcome::Failure("scenarioId is required");

    Log::Info(Logs::RoleplayService, "startRoleplayAttempt scenario={} locale={}, clientGreeting=true", scenarioId,
              locale.empty() ? "(backend's choice)" : locale);
    // The start time is the device's local time. An empty locale goes out as JSON null rather than
    // as an empty string, which leaves the language to the backend. `clientGreeting` is always
    // true.
    const JsonValue variables = JsonObject{
        {"scenarioId", scenarioId},
        {"startedAt", DateTime::UtcNow().Format(LocalTimestampFormat, DateTime::Zone::Local)},
        {"locale", locale.empty() ? JsonValue() : JsonValue(locale)},
        {"clientGreeting", true},
    };
    // Passes a time limit of its own, since a start can take longer than the other requests.
    const auto answer = co_await _graphqlClient->ExecuteWithAuthAsync<StartResponse>(
        Queries::StartRoleplayAttempt, variables, ct, StartTimeoutSeconds);
    if (!answer.IsSuccess) {
        // Only the log depends on the kind of refusal; the caller receives the failure as it came.
        LogRefusedStart(answer.Error);
        co_return Outcome::FailureOf(answer);
    }

    const RoleplayStart& start = answer.Value.Payload;
    // A successful reply is not enough: without the token or the attempt id the start is reported
    // as failed, so a caller given a success can count on both.
    if (start.SessionToken.empty())
        co_return Outcome::Failure("the roleplay start returned no session token");
    if (start.AttemptId().empty())
        co_return Outcome::Failure("the roleplay start returned no attempt id");
    // A missing opening line is no error. It decides only the wording of the log here, and the
    // caller sees the empty string.
    const std::string opening = start.OpeningLine.empty() ? "no opening line for us — the persona will greet itself"
                                                          : fmt::format("we open with \"{}\"", start.OpeningLine);
    Log::Info(Logs::RoleplayService, "attempt {} started, cap {}s, {}", start.AttemptId(),
              TextOr(start.MaxDurationSeconds, "?"), opening);
    co_return Outcome::Success(start);
}

Task<Result<>> RoleplayService::End(std::string attemptId, RoleplayEndReason reason, CancellationToken ct)
{
    if (attemptId.empty())
        co_return Result<>::Failure("attemptId is required");

    Log::Info(Logs::RoleplayService, "endRoleplayAttempt {} reason={}", attemptId, reason);
    // The answer is read as a bare `JsonValue` because only success or failure matters; the id
    // that comes back is not looked at.
    const auto answer = co_await _graphqlClient->ExecuteWithAuthAsync<JsonValue>(Queries::EndRoleplayAttempt,
                                                                                 EndVariables(attemptId, reason), ct);
    if (!answer.IsSuccess)
        Log::Warning(Logs::RoleplayService, "endRoleplayAttempt failed: {}", answer.Error);
    co_return answer.IsSuccess ? Result<>::Success() : Result<>::FailureOf(answer);
}

Task<Result<RoleplayResult>> RoleplayService::FetchResult(std::string attemptId, CancellationToken ct)
{
    using Outcome = Result<RoleplayResult>;
    if (attemptId.empty())
        co_return Outcome::Failure("attemptId is required");

    const JsonValue variables = JsonObject{{"attemptId", attemptId}};
    const auto answer =
        co_await _graphqlClient->ExecuteWithAuthAsync<ResultResponse>(Queries::RoleplayResult, variables, ct);
    if (!answer.IsSuccess) {
        Log::Warning(Logs::RoleplayService, "roleplayResult failed: {}", answer.Error);
        co_return Outcome::FailureOf(answer);
    }
    const auto& result = answer.Value.Payload;
    // No payload is a failure, but any state inside a payload counts as success, so the caller
    // must look at `State` before relying on the stars or the summary.
    if (!result)
        co_return Outcome::Failure("no roleplay result for attempt " + attemptId);
    Log::Info(Logs::RoleplayService, "result {} stars={}", result->State, TextOr(result->Stars, "-"));
    co_return Outcome::Success(*result);
}

void RoleplayService::LogRefusedStart(const std::string& error) const
{
    // The error text is the only clue to why a start was refused. A fault on the server is logged
    // as an error, every other refusal as a warning with its class.
    const RoleplayRefusal refusal = RoleplayErrors::Classify(error);
    if (refusal == RoleplayRefusal::Fault)
        Log::Error(Logs::RoleplayService,
                   "the backend could not start the conversation - a server-side fault, not a busy slot: {}", error);
    else
        Log::Warning(Logs::RoleplayService, "startRoleplayAttempt refused ({}): {}", refusal, error);
}

} // namespace ViviruZI::Platform
