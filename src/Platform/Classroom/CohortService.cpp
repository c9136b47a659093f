#include "Platform/Classroom/CohortService.h"

#include "Core/Log.h"
#include "Core/Required.h"
#include "Platform/Classroom/CohortQueries.h"
#include "Platform/Internal/Guarded.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

CohortService::CohortService(std::shared_ptr<GraphQLClient> graphqlClient)
    : _graphqlClient(Required(std::move(graphqlClient), "graphqlClient"))
{
}

Task<Result<std::string>> CohortService::CreateCohortTokenAsync(CancellationToken ct)
{
    Log::Info(Logs::CohortService, "requesting cohort token");
    const auto payload =
        co_await Call("CreateCohortTokenAsync", "createCohortToken", Queries::CreateCohortToken, {}, ct);
    if (!payload.IsSuccess)
        co_return Result<std::string>::FailureOf(payload);

    const std::string token = payload.Value["accessToken"].ToText();
    if (token.empty())
        co_return Result<std::string>::Failure(Refuse("createCohortToken returned an empty token"));
    Log::Info(Logs::CohortService, "cohort token acquired");
    co_return Result<std::string>::Success(token);
}

Task<Result<>> CohortService::ConnectCohortAsync(std::string streamKitSessionId, CancellationToken ct)
{
    if (streamKitSessionId.empty())
        co_return Result<>::Failure("streamKitSessionId is required");

    Log::Info(Logs::CohortService, "connectCohort sessionId={}", Log::ShortId(streamKitSessionId));
    const JsonValue variables = JsonObject{{"streamKitSessionId", streamKitSessionId}};
    const auto payload = co_await Call("ConnectCohortAsync", "connectCohort", Queries::ConnectCohort, variables, ct);
    if (!payload.IsSuccess)
        co_return Result<>::FailureOf(payload);
    if (payload.Value["success"] != JsonValue(true))
        co_return Result<>::Failure(Refuse("connectCohort returned success=false"));
    Log::Info(Logs::CohortService, "connectCohort succeeded");
    co_return Result<>::Success();
}

Task<Result<>> CohortService::UpdateDeviceStateAsync(JsonValue deviceState, CancellationToken ct)
{
    if (deviceState.IsNull())
        return FromResult(Result<>::Failure("deviceState is required"));
    return Report("UpdateDeviceStateAsync", "updateStateDevice", Queries::UpdateStateDevice,
                  JsonObject{{"deviceState", std::move(deviceState)}}, ct);
}

Task<Result<>> CohortService::UpdateAttemptStateAsync(JsonValue attemptState, CancellationToken ct)
{
    if (attemptState.IsNull())
        return FromResult(Result<>::Failure("attemptState is required"));
    return Report("UpdateAttemptStateAsync", "updateStateAttempt", Queries::UpdateStateAttempt,
                  JsonObject{{"attemptState", std::move(attemptState)}}, ct);
}

Task<Result<>> CohortService::UpdateStreamStateAsync(bool streaming, std::string streamingId, CancellationToken ct)
{
    const JsonValue id = streamingId.empty() ? JsonValue() : JsonValue(streamingId);
    return Report("UpdateStreamStateAsync", "updateStateStream", Queries::UpdateStateStream,
                  JsonObject{{"streaming", streaming}, {"streamingId", id}}, ct);
}

Task<Result<JsonValue>> CohortService::Call(const char* method, std::string field, const char* document,
                                            JsonValue variables, CancellationToken ct)
{
    return Guarded(Send(field, document, std::move(variables), ct), Logs::CohortService,
                   fmt::format("exception in {}", method), field + " failed: ");
}

Task<Result<JsonValue>> CohortService::Send(std::string field, const char* document, JsonValue variables,
                                            CancellationToken ct)
{
    const auto answer = co_await _graphqlClient->ExecuteWithAuthAsync<JsonValue>(document, std::move(variables), ct);
    if (answer.IsSuccess)
        co_return Result<JsonValue>::Success(answer.Value[field]);
    Log::Warning(Logs::CohortService, "{} failed: {}", field, answer.Error);
    co_return answer;
}

// Only an explicit refusal counts: an answer that leaves `success` out has always meant that the report arrived.
Task<Result<>> CohortService::Report(const char* method, std::string field, const char* document, JsonValue variables,
                                     CancellationToken ct)
{
    const auto payload = co_await Call(method, field, document, std::move(variables), ct);
    if (payload.Value["success"] == JsonValue(false))
        co_return Result<>::Failure(Refuse(field + " returned success=false"));
    co_return payload.IsSuccess ? Result<>::Success() : Result<>::FailureOf(payload);
}

std::string CohortService::Refuse(std::string error) const
{
    Log::Warning(Logs::CohortService, "{}", error);
    return error;
}

} // namespace ViviruZI::Platform
