#include "Platform/Attempts/AttemptSender.h"

#include "Core/Async/Combinators.h"
#include "Core/Async/Waits.h"
#include "Core/Json/Json.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Data/Account/JwtDecoder.h"
#include "Platform/Attempts/AttemptQueries.h"
#include "Platform/Auth/AuthResponses.h"
#include "Platform/Internal/GraphQLClient.h"
#include "Platform/Internal/Guarded.h"
#include "Platform/LogCategories.h"
#include "Platform/Records/DeviceInfo.h"
#include "Platform/Roleplay/RoleplayQueries.h"
#include "Platform/Roleplay/RoleplayService.h"

#include <array>

namespace ViviruZI::Platform {
namespace {

void Adopt(PendingAttempt& attempt, const TokenData& tokens)
{
    attempt.AccessToken = tokens.AccessToken;
    if (!tokens.RefreshToken.empty())
        attempt.RefreshToken = tokens.RefreshToken;
}

std::string OrUnknown(const std::string& text)
{
    return text.empty() ? "(unknown)" : text;
}

} // namespace

JsonValue EventsVariables(const std::vector<EventInputData>& events)
{
    return JsonObject{{"events", Json::ToValue(events)}};
}

Result<JsonValue> RequireRecordedAttempt(Result<JsonValue> answer)
{
    if (answer.IsSuccess && !answer.Value["recordAttempt"].IsObject())
        return Result<JsonValue>::Failure("recordAttempt gave no answer");
    return answer;
}

AttemptSender::AttemptSender(std::shared_ptr<GraphQLClient> graphqlClient, std::shared_ptr<AttemptQueue> queue,
                             std::shared_ptr<const DeviceInfo> deviceInfo)
    : _graphqlClient(std::move(graphqlClient)), _queue(std::move(queue)), _deviceInfo(std::move(deviceInfo))
{
}

Task<AttemptSender::Sent> AttemptSender::TrySubmitPendingAttemptAsync(PendingAttempt attempt, CancellationToken token)
{
    if (!attempt.RefreshToken.empty() && attempt.RefreshToken == _spentRefreshToken)
        Adopt(attempt, _freshCredential);

    // A try that misses its time is not abandoned: until its answer comes, nobody knows whether the platform has the
    // attempt.
    auto window = CancellationTokenSource::Linked({token});
    window.CancelAfter(LateAnswerLimit);
    CancellationTokenSource overdue;
    const std::string id = attempt.Id;
    const Task<SubmitOutcome> sending = SubmitAsync(std::move(attempt), window.Token(), overdue.Token());
    bool inTime = true;
    try {
        inTime = co_await CompletesWithin(sending, SubmitTimeout, token);
    } catch (const OperationCanceled&) {
        // The caller gave up, and the try ends with it.
    }
    if (!inTime) {
        overdue.Cancel();
        Log::Warning(
            Logs::Plain,
            "No answer to pending attempt {} within {} s; it is not sent again while its answer may still come", id,
            SubmitTimeout.count());
        co_return Sent{.LateAnswer = AwaitLateAnswerAsync(sending, std::move(window))};
    }
    SubmitOutcome outcome = SubmitOutcome::Transient;
    try {
        outcome = co_await sending;
    } catch (const std::exception& error) {
        LogFailure(Logs::Plain, "Exception submitting pending attempt (kept for retry)", error);
    }
    if (outcome == SubmitOutcome::Unanswered) {
        // However soon the connection broke, the platform may have recorded the attempt before it did.
        Log::Warning(Logs::Plain, "The answer to pending attempt {} was lost; it is held back as if it were late", id);
        co_return Sent{.LateAnswer = AwaitLateAnswerAsync(sending, std::move(window))};
    }
    co_return Sent{.Accepted = outcome == SubmitOutcome::Accepted};
}

// The wait holds the sender, which the request on its way uses, and `Stop` ends both: so the sender outlives its owner
// by no more than the moment that the request takes to give up.
Task<bool> AttemptSender::AwaitLateAnswerAsync(Task<SubmitOutcome> sending, CancellationTokenSource window)
{
    const auto self = shared_from_this();
    const auto stopped = _lifetimeCts.Token().Register([window]() mutable { window.Cancel(); });
    bool accepted = false;
    try {
        const SubmitOutcome outcome = co_await sending;
        accepted = outcome == SubmitOutcome::Accepted;
        if (outcome != SubmitOutcome::Unanswered)
            Log::Info(Logs::Plain, "The late answer to a pending attempt came: {}",
                      accepted ? "accepted" : "not accepted");
    } catch (const std::exception& error) {
        LogFailure(Logs::Plain, "Exception submitting pending attempt (kept for retry)", error);
    }
    if (!accepted && !window.IsCancellationRequested()) {
        // The platform may have recorded the attempt before its answer went astray.
        Log::Info(Logs::Plain, "The pending attempt waits out the {} s after it was sent before it goes again",
                  LateAnswerLimit.count());
        try {
            co_await Delay(LateAnswerLimit, window.Token());
        } catch (const OperationCanceled&) {
        }
    }
    co_return accepted;
}

Task<AttemptSender::SubmitOutcome> AttemptSender::SubmitAsync(PendingAttempt attempt, CancellationToken token,
                                                              CancellationToken overdue)
{
    bool mayRefresh = !attempt.RefreshToken.empty();
    if (const auto claims = JwtDecoder::Decode(attempt.AccessToken); mayRefresh && (!claims || claims->IsExpired())) {
        Log::Info(Logs::Plain, "Pending attempt access token looks expired — refreshing (proactive)");
        const auto renewed = co_await RenewAsync(attempt, token);
        if (!renewed) {
            if (const auto refreshClaims = JwtDecoder::Decode(attempt.RefreshToken);
                refreshClaims && refreshClaims->IsExpired())
                co_await ReportLostAsync(attempt, "refresh-expired", token);
            Log::Warning(
                Logs::Plain,
                "Pending attempt: refresh refused and the saved token is expired — skipping this round's submit");
            co_return SubmitOutcome::Transient;
        }
        attempt = *renewed;
        mayRefresh = false;
    }

    auto outcome = co_await SubmitEventsWithTokenAsync(attempt, token);
    // A failure that comes late, or a lost answer, may follow a recording: sent again, it would be recorded twice.
    const bool isRefused = outcome == SubmitOutcome::AuthRejected || outcome == SubmitOutcome::Transient;
    if (isRefused && mayRefresh && !overdue.IsCancellationRequested()) {
        Log::Info(Logs::Plain, "Submit failed — refreshing the attempt token and retrying once (reactive)");
        if (const auto renewed = co_await RenewAsync(attempt, token)) {
            attempt = *renewed;
            outcome = co_await SubmitEventsWithTokenAsync(attempt, token);
        }
    }

    if (outcome != SubmitOutcome::Accepted && attempt.RetryCount >= StuckAttemptReportAfterRetries)
        co_await ReportLostAsync(attempt, outcome == SubmitOutcome::AuthRejected ? "auth-refused" : "not-delivering",
                                 token);
    co_return outcome;
}

Task<AttemptSender::SubmitOutcome> AttemptSender::SubmitEventsWithTokenAsync(PendingAttempt attempt,
                                                                             CancellationToken token)
{
    if (attempt.RoleplayEnd)
        co_return co_await SubmitEndWithTokenAsync(*attempt.RoleplayEnd, attempt.AccessToken, token);

    // The transport's own limit would cut a late answer short.
    auto answer = co_await _graphqlClient->ExecuteAsync<JsonValue>(
        Queries::RecordAttempt, EventsVariables(attempt.Events), attempt.AccessToken, token, LateAnswerLimit.count());
    answer = RequireRecordedAttempt(std::move(answer));
    if (answer.IsSuccess) {
        Log::Info(Logs::Plain, "Pending attempt submitted ({} events)", attempt.Events.size());
        co_return SubmitOutcome::Accepted;
    }

    // Only a connection that broke after the request went out leaves open whether the platform has the attempt; a
    // status, a refusal or a connection never made are answers enough.
    const auto outcome = answer.Kind == FailureKind::NoAnswer ? SubmitOutcome::Unanswered
                                                              : ClassifyFailure(answer.Error, "recordAttempt");
    constexpr std::array<const char*, 4> names{"Accepted", "AuthRejected", "Transient", "Unanswered"};
    Log::Warning(Logs::Plain, "Pending attempt submission failed ({}): {}", names.at(static_cast<size_t>(outcome)),
                 answer.Error);
    co_return outcome;
}

Task<AttemptSender::SubmitOutcome> AttemptSender::SubmitEndWithTokenAsync(RoleplayEnding end, std::string accessToken,
                                                                          CancellationToken token)
{
    Log::Info(Logs::RoleplayService, "endRoleplayAttempt {} reason={}", end.AttemptId, end.Reason);
    // The platform keeps the first end that it is told, so one sent twice does no harm.
    const auto answer = co_await _graphqlClient->ExecuteAsync<JsonValue>(
        Queries::EndRoleplayAttempt, RoleplayService::EndVariables(end.AttemptId, end.Reason), accessToken, token);
    if (answer.IsSuccess) {
        Log::Info(Logs::Roleplay, "attempt {} ended as {}", end.AttemptId, WireName(end.Reason));
        co_return SubmitOutcome::Accepted;
    }
    Log::Warning(Logs::Roleplay, "could not end attempt {} (kept for retry): {}", end.AttemptId, answer.Error);
    co_return ClassifyFailure(answer.Error, "endRoleplayAttempt");
}

AttemptSender::SubmitOutcome AttemptSender::ClassifyFailure(const std::string& error, std::string_view field)
{
    // The platform hides the mutation from a caller who may not use it.
    const bool isHidden = ContainsIgnoreCase(error, field) && ContainsIgnoreCase(error, "doesn't exist");
    const bool isRefused = Contains(error, "401") || ContainsIgnoreCase(error, "Unauthorized") ||
                           ContainsIgnoreCase(error, "ExpiredSignature");
    return isHidden || isRefused ? SubmitOutcome::AuthRejected : SubmitOutcome::Transient;
}

Task<std::optional<PendingAttempt>> AttemptSender::RenewAsync(PendingAttempt attempt, CancellationToken token)
{
    const auto spent = attempt.RefreshToken;
    const auto tokens = co_await RefreshWithTokenAsync(spent, token);
    if (!tokens)
        co_return std::nullopt;

    _spentRefreshToken = spent;
    _freshCredential = *tokens;
    Adopt(attempt, *tokens);

    int adopters = 0;
    const auto share = [&](AttemptQueue::Attempts& stored) {
        for (auto& other : stored) {
            if (other.Id == attempt.Id || other.RefreshToken == spent) {
                Adopt(other, {attempt.AccessToken, attempt.RefreshToken});
                ++adopters;
            }
        }
    };
    try {
        co_await _queue->UpdatePendingAsync(share, token);
        if (adopters > 1)
            Log::Info(Logs::Plain, "Refreshed credential adopted by {} queued attempts sharing it", adopters);
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "Could not persist the refreshed attempt token (continuing): {}", error.what());
    }
    co_return attempt;
}

Task<std::optional<TokenData>> AttemptSender::RefreshWithTokenAsync(std::string refreshToken, CancellationToken token)
{
    try {
        const auto answer = co_await _graphqlClient->ExecuteAsync<TokenResponse>(
            Queries::RefreshAttemptToken, JsonObject{{"device", Json::ToValue(*_deviceInfo)}}, refreshToken, token);
        if (!answer.Value.CreateToken.AccessToken.empty())
            co_return answer.Value.CreateToken;
        Log::Warning(Logs::Plain, "Pending attempt token refresh returned no token: {}",
                     answer.IsSuccess ? "empty payload" : answer.Error);
    } catch (const OperationCanceled&) {
    }
    co_return std::nullopt;
}

Task<> AttemptSender::ReportLostAsync(PendingAttempt attempt, const char* reason, CancellationToken token)
{
    if (attempt.LostReported)
        co_return;

    const auto claims = JwtDecoder::Decode(attempt.AccessToken).value_or(TokenClaims());
    Log::Error(Logs::Plain,
               "reason=attempt-lost-{} — a playthrough is not reaching the backend. attemptId={} userId={} "
               "client={} deviceId={} queuedAtUtc={} ageHours={:.1f} retries={} events={}",
               reason, attempt.Id, OrUnknown(claims.UserId),
               OrUnknown(claims.HostName.empty() ? claims.Audience : claims.HostName), OrUnknown(claims.DeviceId),
               attempt.CreatedAt.Format("yyyy-MM-ddTHH:mm:ss.fffffffZ"), (DateTime::UtcNow() - attempt.CreatedAt) / 1h,
               attempt.RetryCount, attempt.Events.size());

    const auto flag = [&](AttemptQueue::Attempts& stored) {
        for (auto& other : stored)
            other.LostReported |= other.Id == attempt.Id;
    };
    try {
        co_await _queue->UpdatePendingAsync(flag, token);
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "Could not persist the lost-attempt report flag (continuing): {}", error.what());
    }
}

} // namespace ViviruZI::Platform
