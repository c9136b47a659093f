#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Core/Json/Json.h"
#include "Data/Result.h"
#include "Data/Services/IHttpClient.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace ViviruZI::Platform {

class TokenManager;

/// The only road to the platform's API. `T` is what the answer's `data` is read into: a record, or `JsonValue`.
///
/// A failure's kind says what came of the exchange; its text is for the log: "HTTP 503: Service Unavailable", the first
/// GraphQL error's message with its code in square brackets (where callers may look for a code of the platform's), or
/// "Request failed: " and the reason, also for a request that got no answer. An operation ends as cancelled only when
/// its own token fired.
class GraphQLClient : public std::enable_shared_from_this<GraphQLClient> {
public:
    /// Renews the token pair; true when a new pair was stored.
    using RefreshCallback = std::function<Task<bool>()>;

    static constexpr int FailureEscalationThreshold = 3;

    /// Secrets are masked in the log whatever `redactSecrets` says.
    GraphQLClient(std::shared_ptr<IHttpClient> httpClient, std::string apiUrl, bool redactSecrets = true);

    void SetTokenManager(std::shared_ptr<TokenManager> tokenManager, RefreshCallback refreshCallback);

    /// Sends under the given token, or under none when that is empty. A time-out below 1 is the HTTP client's default.
    template <class T>
    Task<Result<T>> ExecuteAsync(std::string query, JsonValue variables = {}, std::string accessToken = {},
                                 CancellationToken ct = {}, int timeoutSeconds = 0)
    {
        const auto data = std::make_shared<T>();
        return Typed(Send({std::move(query), std::move(variables), ct, timeoutSeconds, typeid(T), ReaderInto(data)},
                          std::move(accessToken)),
                     data);
    }

    /// Sends under the current sign-in: refreshes a token that is about to expire, and once more after an HTTP 401.
    template <class T>
    Task<Result<T>> ExecuteWithAuthAsync(std::string query, JsonValue variables = {}, CancellationToken ct = {},
                                         int timeoutSeconds = 0)
    {
        const auto data = std::make_shared<T>();
        return Typed(
            SendWithAuth({std::move(query), std::move(variables), ct, timeoutSeconds, typeid(T), ReaderInto(data)}),
            data);
    }

private:
    using Reader = std::function<void(const JsonValue&)>;

    struct Operation {
        std::string Query;
        JsonValue Variables;
        CancellationToken Token;
        int TimeoutSeconds;
        std::type_index DataType;
        Reader ReadData;
    };

    template <class T>
    static Reader ReaderInto(std::shared_ptr<T> data)
    {
        return [data](const JsonValue& value) { *data = Json::FromValue<T>(value); };
    }

    template <class T>
    static Task<Result<T>> Typed(Task<Result<>> sending, std::shared_ptr<T> data)
    {
        const Result<> outcome = co_await sending;
        co_return outcome.IsSuccess ? Result<T>::Success(std::move(*data)) : Result<T>::FailureOf(outcome);
    }

    Task<Result<>> Send(Operation operation, std::string accessToken);
    Task<Result<>> SendWithAuth(Operation operation);
    HttpRequest BuildPost(const Operation& operation, const std::string& name, const std::string& accessToken) const;
    Result<> ParseGraphQLResponse(const std::string& body, const Operation& operation, const std::string& name) const;
    void TrackFailure(const std::string& operationName, const std::string& message);

    std::shared_ptr<IHttpClient> _httpClient;
    std::string _apiUrl;
    std::shared_ptr<TokenManager> _tokenManager;
    RefreshCallback _refreshCallback;
    std::map<std::string, int> _consecutiveFailures;
};

} // namespace ViviruZI::Platform
