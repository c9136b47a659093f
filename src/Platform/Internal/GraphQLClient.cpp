/*
 * Sends GraphQL operations as HTTP POSTs and turns each outcome into a `Result` whose kind callers
 * can branch on. `SendWithAuth` wraps `Send` with token renewal and a single retry; `Send` builds
 * the request, sorts transport and HTTP failures, and passes a successful body to
 * `ParseGraphQLResponse`, which fills the caller's data through `ReadData`. `SetTokenManager` must
 * come before any authenticated call. Failures are counted per operation name across calls, to
 * decide how loudly they are logged.
 */
#include "Platform/Internal/GraphQLClient.h"

#include "Core/Log.h"
#include "Core/Required.h"
#include "Core/Text/Strings.h"
#include "Core/Text/TypeName.h"
#include "Platform/Internal/SecretMask.h"
#include "Platform/Internal/TokenManager.h"
#include "Platform/LogCategories.h"

#include <regex>
#include <stdexcept>

namespace ViviruZI::Platform {
namespace {

/// The transport's own reason quotes host names, ports and milliseconds, which belong in its own log line.
constexpr const char* NoAnswer = "no answer from the server";

// Causes that callers need not tell apart share a kind; a failure not listed here counts as no
// answer.
FailureKind KindOf(HttpFailure failure)
{
    switch (failure) {
    case HttpFailure::AddressNotFound: return FailureKind::AddressNotFound;
    case HttpFailure::NoNetwork:
    case HttpFailure::Unreached: return FailureKind::Unreached;
    case HttpFailure::Untrusted:
    case HttpFailure::Handshake: return FailureKind::Untrusted;
    default: return FailureKind::NoAnswer;
    }
}

// The three statuses with a kind of their own are tested first, then the hundreds digit decides:
// 429 / 100 is 4 and gives `Rejected`, 503 gives `ServerError`. `Unauthorized` matters most, since
// `SendWithAuth` retries on it.
FailureKind KindOfStatus(int status)
{
    constexpr int Unauthorized = 401, Forbidden = 403, NotFound = 404;
    switch (status) {
    case Unauthorized: return FailureKind::Unauthorized;
    case Forbidden: return FailureKind::Forbidden;
    case NotFound: return FailureKind::NotFound;
    default: break;
    }
    switch (status / 100) {
    case 3: return FailureKind::Redirected;
    case 4: return FailureKind::Rejected;
    case 5: return FailureKind::ServerError;
    default: return FailureKind::Other;
    }
}

// Takes the first word after "query" or "mutation": `query GetUser($id: ID!)` gives "GetUser". An
// anonymous operation such as `{ me }` gives an empty string. The pattern is static because
// building a regex is costly.
std::string ExtractOperationName(const std::string& query)
{
    static const std::regex pattern(R"((?:query|mutation)\s+(\w+))");
    std::smatch match;
    return std::regex_search(query, match, pattern) ? match[1].str() : std::string();
}

// The message "Not found" with the code "NOT_FOUND" becomes "Not found [NOT_FOUND]"; without a
// code the message stands alone.
std::string DescribeError(const JsonValue& error)
{
    const std::string message = error["message"].IsNull() ? "GraphQL error" : error["message"].ToText();
    const std::string code = error["extensions"]["code"].ToText();
    return code.empty() ? message : fmt::format("{} [{}]", message, code);
}

} // namespace

GraphQLClient::GraphQLClient(std::shared_ptr<IHttpClient> httpClient, std::string apiUrl, bool)
    : _httpClient(Required(std::move(httpClient), "httpClient")), _apiUrl(std::move(apiUrl))
{
    if (_apiUrl.empty())
        throw std::invalid_argument("Missing argument: apiUrl");
}

void GraphQLClient::SetTokenManager(std::shared_ptr<TokenManager> tokenManager, RefreshCallback refreshCallback)
{
    // Checked before anything is assigned, so a missing callback leaves the earlier token manager
    // and callback in place.
    if (!refreshCallback)
        throw std::invalid_argument("Missing argument: refreshCallback");
    _tokenManager = Required(std::move(tokenManager), "tokenManager");
    _refreshCallback = std::move(refreshCallback);
}

Task<Result<>> GraphQLClient::Send(Operation operation, std::string accessToken)
{
    if (operation.Query.empty())
        co_return Result<>::Failure("Query cannot be null or empty");

    const std::string name = ExtractOperationName(operation.Query);
    Log::Info(Logs::Api, "{}", name.empty() ? "unknown" : name);
    // Covers failures without a usable HTTP response: it counts and logs them with the URL, while
    // the caller's text holds just the reason.
    const auto requestFailed = [&](std::string_view reason, FailureKind kind) {
        TrackFailure(name, fmt::format("GraphQL request failed | operation={} | url={} | {}", name, _apiUrl, reason));
        return Result<>::Failure(fmt::format("Request failed: {}", reason), kind);
    };

    HttpResponse response;
    try {
        response = co_await _httpClient->SendAsync(BuildPost(operation, name, accessToken), operation.Token);
    } catch (const NoAnswerError& silence) {
        // A cancellation is passed on only if the operation's own token caused it, and it is not
        // counted as a failure. One from elsewhere, such as a time-out inside the HTTP client,
        // becomes a failed result.
        if (silence.IsCausedBy(operation.Token))
            throw;
        const FailureKind kind = KindOf(silence.Failure());
        co_return requestFailed(kind == FailureKind::AddressNotFound ? AddressNotFoundText : NoAnswer, kind);
    } catch (const OperationCanceled& canceled) {
        if (canceled.IsCausedBy(operation.Token))
            throw;
        co_return requestFailed(NoAnswer, FailureKind::NoAnswer);
    } catch (const HttpError& refused) {
        co_return requestFailed(refused.what(), KindOf(refused.Failure()));
    } catch (const std::exception& error) {
        co_return requestFailed(error.what(), FailureKind::Other);
    }

    if (!response.IsSuccess) {
        TrackFailure(name, fmt::format("HTTP error: {} - {} | operation={} | url={}", response.StatusCode,
                                       response.ErrorMessage, name, _apiUrl));
        co_return Result<>::Failure(fmt::format("HTTP {}: {}", response.StatusCode, response.ErrorMessage),
                                    KindOfStatus(response.StatusCode));
    }
    // A successful HTTP status ends the run of failures, even if the body turns out to hold
    // GraphQL errors: the count is about reaching the server.
    _consecutiveFailures[name] = 0;
    Log::Debug(Logs::Plain, "Response for query received. Length: {} chars", Utf16Length(response.Body));
    Log::Debug(Logs::Plain, "Response body: {}", RedactSecrets(response.Body));
    co_return ParseGraphQLResponse(response.Body, operation, name);
}

// Renews the token at up to three points: when it is due, when there is none, and after a 401. The
// token is read from the manager again for each request, because the callback may have replaced
// it.
Task<Result<>> GraphQLClient::SendWithAuth(Operation operation)
{
    if (!_tokenManager) {
        Log::Error(Logs::Plain, "TokenManager not set, cannot execute authenticated request");
        co_return Result<>::Failure("Authentication not configured");
    }

    if (_tokenManager->NeedsRefresh()) {
        Log::Info(Logs::Plain, "Access token needs refresh, attempting refresh...");
        // A failed refresh does not end the call, as the present token may still be accepted.
        if (!co_await _refreshCallback())
            Log::Warning(Logs::Plain, "Token refresh failed, attempting request with current token");
    }
    if (_tokenManager->GetAccessToken().empty()) {
        Log::Info(Logs::Plain, "No access token, attempting refresh/fallback...");
        co_await _refreshCallback();
    }
    if (_tokenManager->GetAccessToken().empty())
        co_return Result<>::Failure("No access token available");

    // `operation` is copied here because the retry below needs it again. A 401 returns before
    // `ReadData` runs, so the retry starts with untouched data.
    const Result<> result = co_await Send(operation, _tokenManager->GetAccessToken());
    // `Unauthorized` comes solely from the HTTP status. A GraphQL error in a successful response
    // has the kind `Refused` and triggers no retry.
    if (result.IsSuccess || result.Kind != FailureKind::Unauthorized || !_tokenManager->IsRefreshTokenValid())
        co_return result;

    Log::Info(Logs::Plain, "Request failed with 401, attempting token refresh...");
    if (!co_await _refreshCallback()) {
        Log::Error(Logs::Plain, "Token refresh failed");
        co_return result;
    }
    Log::Info(Logs::Plain, "Token refreshed, retrying request");
    // The second answer is final, even if it is another 401, so a token the server keeps refusing
    // cannot cause a loop.
    co_return co_await Send(operation, _tokenManager->GetAccessToken());
}

HttpRequest GraphQLClient::BuildPost(const Operation& operation, const std::string& name,
                                     const std::string& accessToken) const
{
    const JsonValue body = JsonObject{
        {"query", operation.Query},
        {"variables", operation.Variables},
        {"operationName", name.empty() ? JsonValue() : JsonValue(name)},
    };
    HttpRequest request{.Url = _apiUrl,
                        .Method = HttpMethod::Post,
                        .Body = body.Dump(),
                        .Headers = {{"Content-Type", "application/json"}}};
    // Without a token the header is left out altogether, which is how requests made before sign-in
    // go out.
    if (!accessToken.empty())
        request.Headers["Authorization"] = "Bearer " + accessToken;
    if (operation.TimeoutSeconds > 0)
        request.TimeoutSeconds = std::chrono::seconds(operation.TimeoutSeconds);
    return request;
}

// Separates three cases: a body that is not a GraphQL answer (`NotGraphQL`), an answer that
// reports errors (`Refused`), and one whose data does not fit the expected type (`Unreadable`).
Result<> GraphQLClient::ParseGraphQLResponse(const std::string& body, const Operation& operation,
                                             const std::string& name) const
{
    const auto failed = [](const char* logLine, const char* prefix, const std::exception& error, FailureKind kind) {
        Log::Error(Logs::Plain, "{}", logLine);
        Log::Exception(Logs::Plain, error);
        return Result<>::Failure(prefix + std::string(error.what()), kind);
    };

    // What is not a JSON object did not come from the platform: a network's sign-in page answers 200 with a web page.
    JsonValue answer;
    try {
        answer = JsonValue::Parse(body);
        if (!answer.IsObject())
            throw JsonError("The answer is not an object");
    } catch (const JsonError& error) {
        return failed("JSON parsing failed", "Failed to parse response: ", error, FailureKind::NotGraphQL);
    }

    try {
        // Errors win over data: an answer with both fails, and its partial data is dropped. An
        // empty `errors` array counts as no error.
        if (const JsonValue& errors = answer["errors"]; errors.IsArray() && !errors.AsArray().empty()) {
            const std::string text = DescribeError(errors.AsArray().front());
            Log::Warning(Logs::Plain, "GraphQL error: {} | operation={}", text, name);
            return Result<>::Failure(text, FailureKind::Refused);
        }

        // `Find` tells a missing member from a null one. Without `data` the answer is not valid
        // GraphQL; with a null there is nothing to read into the type.
        const JsonValue* data = answer.Find("data");
        if (!data) {
            Log::Error(Logs::Plain, "GraphQL response missing 'data' field | operation={}", name);
            return Result<>::Failure("Invalid GraphQL response: missing data", FailureKind::NotGraphQL);
        }
        if (data->IsNull()) {
            const std::string type = ShortTypeName(operation.DataType);
            Log::Error(Logs::Plain, "Failed to deserialize data to type {}", type);
            return Result<>::Failure("Failed to deserialize to " + type, FailureKind::Unreadable);
        }
        // Writes into the object that `Typed` hands out after a success; a conversion that throws
        // ends in the handlers below.
        operation.ReadData(*data);
        return Result<>::Success();
    } catch (const JsonError& error) {
        return failed("JSON parsing failed", "Failed to parse response: ", error, FailureKind::Unreadable);
    } catch (const std::exception& error) {
        return failed("Response parsing failed", "Failed to process response: ", error, FailureKind::Unreadable);
    }
}

// The first and second failure in a row are warnings, the third is an error marked "(repeated
// 3x)". `exchange` then sets the count back to 0, so the fourth is a warning again and a long
// outage logs one error in three. Unnamed operations share the count under the empty name.
void GraphQLClient::TrackFailure(const std::string& operationName, const std::string& message)
{
    int& count = _consecutiveFailures[operationName];
    if (++count < FailureEscalationThreshold)
        Log::Warning(Logs::Plain, "{}", message);
    else
        Log::Error(Logs::Plain, "{} (repeated {}x)", message, std::exchange(count, 0));
}

} // namespace ViviruZI::Platform
