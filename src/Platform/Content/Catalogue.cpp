/*
 * Moves the client, course and scenario lists between the GraphQL backend, the disk cache and the
 * snapshot in memory. A list fetch asks the backend when online, saves the answer as JSON and
 * turns to the cache when the request fails. A snapshot load runs the three list fetches one after
 * another, then joins the scenarios with the local download state; making the result current is
 * left to the caller. Clearing fires a token that the list fetches and the snapshot load watch, so
 * that answers still on their way are dropped. Single scenarios and translations bypass the cache
 * and watch the caller's token alone.
 */
#include "Platform/Content/Catalogue.h"

#include "Core/Async/Combinators.h"
#include "Core/Json/Json.h"
#include "Core/Log.h"
#include "Core/Required.h"
#include "Platform/Content/ContentQueries.h"
#include "Platform/Internal/GraphQLClient.h"
#include "Platform/Internal/StorageService.h"
#include "Platform/LogCategories.h"
#include "Platform/Services/IDownloadService.h"

namespace ViviruZI::Platform {
namespace {

/// A list's name, which is both its cache key and its field in the answer, and its document.
template <class T>
struct ListOf;

template <>
struct ListOf<ClientData> {
    // This text names the cache entry and is also the field that `ListResponse` reads, so it must
    // equal the top-level field in the query. Changing it also leaves an already cached list
    // behind under the old key.
    static constexpr const char* Key = "clients";
    // The flag is ignored here; it is taken so that `FetchWithCacheAsync` can call `Query` alike
    // for each list.
    static std::string Query(bool) { return Queries::Clients; }
};

template <>
struct ListOf<CourseData> {
    static constexpr const char* Key = "courses";
    static std::string Query(bool) { return Queries::Courses; }
};

template <>
struct ListOf<ScenarioSummary> {
    static constexpr const char* Key = "scenarios";
    // Of the three lists, this is the one whose document changes with the flag.
    static std::string Query(bool roleplayAware) { return Queries::Scenarios(roleplayAware); }
};

template <class T>
struct ListResponse {
    // Optional, so that an answer without the field can be told from an empty list: the first is
    // an error, the second a valid catalogue with nothing in it.
    std::optional<std::vector<T>> Items;

    static JsonMembers<ListResponse> JsonTable() { return {{ListOf<T>::Key, &ListResponse::Items}}; }
};

// The by-id queries also answer with the list field `scenarios`, so one scenario arrives as the
// first entry of a list and an unknown id as an empty list. `T` is the full scenario or just its
// translated text.
template <class T>
struct ScenarioByIdResponse {
    std::vector<T> Scenarios;

    static JsonMembers<ScenarioByIdResponse> JsonTable() { return {{"scenarios", &ScenarioByIdResponse::Scenarios}}; }
};

constexpr const char* MissingIdError = "Scenario ID cannot be null or empty";

} // namespace

// Serves both check documents. `ScenariosCheck` does not ask for courses, so `Courses` then stays
// absent and `MatchesCheck` leaves them out of account.
JsonMembers<ContentCheck> ContentCheck::JsonTable()
{
    return {{"scenarios", &ContentCheck::Scenarios}, {"courses", &ContentCheck::Courses}};
}

Catalogue::Catalogue(std::shared_ptr<GraphQLClient> graphqlClient, std::shared_ptr<StorageService> storageService,
                     std::shared_ptr<IDownloadService> downloadService, std::shared_ptr<INetworkChecker> networkChecker,
                     bool roleplayAware)
    : _graphqlClient(Required(std::move(graphqlClient), "graphqlClient")),
      _storageService(Required(std::move(storageService), "storageService")),
      _downloadService(Required(std::move(downloadService), "downloadService")),
      _networkChecker(Required(std::move(networkChecker), "networkChecker")),
      _roleplayAware(roleplayAware)
{
    // The flag decides which fields the scenario queries select and whether
    // `FetchTranslationAsync` sends a request at all.
    if (_roleplayAware)
        Log::Info(Logs::ContentService, "asking for Scenario.kind and Scenario.roleplay");
}

template <class T>
Task<Result<std::vector<T>>> Catalogue::FetchWithCacheAsync(CancellationToken token)
{
    using ListResult = Result<std::vector<T>>;
    constexpr auto key = ListOf<T>::Key;
    // Either the caller or a clear can end the fetch.
    const auto wanted = CancellationTokenSource::Linked({token, UntilCleared()});
    try {
        if (IsOnline()) {
            Log::Debug(Logs::Plain, "Online - fetching {} from API", key);
            auto answer = co_await _graphqlClient->ExecuteWithAuthAsync<ListResponse<T>>(
                ListOf<T>::Query(_roleplayAware), {}, wanted.Token());
            // A clear may have come while the request ran. Without this check the old list would
            // be written into the cache that was just emptied.
            wanted.Token().ThrowIfCancellationRequested();
            if (answer.IsSuccess) {
                auto& list = answer.Value.Items;
                // Ends in the failure below, without a try at the cache, and leaves the cached
                // text as it was.
                if (!list)
                    throw std::runtime_error("The answer holds no list");
                // The list is written out before it is moved into the result below; the other way
                // round, an emptied list would be cached.
                co_await _storageService->SaveCachedDataAsync(key, Json::Write(*list), wanted.Token());
                Log::Info(Logs::Plain, "Successfully fetched {} {}", list->size(), key);
                co_return ListResult::Success(std::move(*list));
            }
            Log::Warning(Logs::Plain, "API request failed, attempting cache fallback: {}", answer.Error);
        } else {
            Log::Info(Logs::Plain, "Offline - loading {} from cache", key);
        }

        // Reached when offline and also after a failed request.
        const auto cached = co_await LoadCachedTextAsync<T>(wanted.Token());
        // Empty text can only mean that there is no entry, since even an empty list has its
        // brackets in JSON.
        if (cached.empty()) {
            Log::Error(Logs::Plain, "No cached data available for {}", key);
            co_return ListResult::Failure(fmt::format("No network and no cached {} data", key));
        }
        auto list = Json::Read<std::vector<T>>(cached);
        Log::Info(Logs::Plain, "Loaded {} {} from cache", list.size(), key);
        co_return ListResult::Success(std::move(list));
    } catch (const OperationCanceled&) {
        // Cancellation comes back as an ordinary failure, not as an exception. A caller that must
        // tell the two apart has to look at its own token, as `LoadSnapshotAsync` does.
        co_return ListResult::Failure("Request cancelled");
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "Exception while fetching {}: {}", key, error.what());
        co_return ListResult::Failure(fmt::format("Failed to fetch {}: {}", key, error.what()));
    }
}

template <class T>
Task<std::string> Catalogue::LoadCachedTextAsync(CancellationToken token)
{
    co_return (co_await _storageService->LoadCachedDataAsync(ListOf<T>::Key, token)).value_or("");
}

// The template bodies live in this file, so other files can use just the instances named here. A
// further list type needs a `ListOf` specialisation and a line in both groups.
template Task<Result<std::vector<ClientData>>> Catalogue::FetchWithCacheAsync(CancellationToken);
template Task<Result<std::vector<CourseData>>> Catalogue::FetchWithCacheAsync(CancellationToken);
template Task<Result<std::vector<ScenarioSummary>>> Catalogue::FetchWithCacheAsync(CancellationToken);
template Task<std::string> Catalogue::LoadCachedTextAsync<ClientData>(CancellationToken);
template Task<std::string> Catalogue::LoadCachedTextAsync<CourseData>(CancellationToken);
template Task<std::string> Catalogue::LoadCachedTextAsync<ScenarioSummary>(CancellationToken);

Task<Result<ScenarioData>> Catalogue::FetchScenarioAsync(std::string scenarioId, CancellationToken token)
{
    using ScenarioResult = Result<ScenarioData>;
    if (scenarioId.empty())
        co_return ScenarioResult::Failure(MissingIdError);

    Log::Info(Logs::Plain, "Fetching scenario by ID: {}", scenarioId);
    try {
        // Sent without asking `IsOnline` first, and nothing is read from or saved to the cache.
        auto answer = co_await _graphqlClient->ExecuteWithAuthAsync<ScenarioByIdResponse<ScenarioData>>(
            Queries::ScenarioById(_roleplayAware), JsonObject{{"id", scenarioId}}, token);
        if (!answer.IsSuccess) {
            Log::Error(Logs::Plain, "Failed to fetch scenario: {}", answer.Error);
            co_return ScenarioResult::FailureOf(answer);
        }
        if (answer.Value.Scenarios.empty()) {
            Log::Warning(Logs::Plain, "Scenario not found: {}", scenarioId);
            co_return ScenarioResult::Failure("Scenario not found: " + scenarioId);
        }

        auto& scenario = answer.Value.Scenarios.front();
        Log::Info(Logs::Plain, "Successfully fetched scenario: {}", scenario.Name);
        co_return ScenarioResult::Success(std::move(scenario));
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "Exception while fetching scenario: {}", error.what());
        co_return ScenarioResult::Failure(fmt::format("Failed to fetch scenario: {}", error.what()));
    }
}

Task<Result<ScenarioLocalizedText>> Catalogue::FetchTranslationAsync(std::string scenarioId, std::string locale,
                                                                     CancellationToken token)
{
    using TextResult = Result<ScenarioLocalizedText>;
    if (scenarioId.empty())
        co_return TextResult::Failure(MissingIdError);
    // The localized query selects `roleplay` unconditionally, and a server that lacks the field
    // would reject the whole document.
    if (!_roleplayAware)
        co_return TextResult::Failure("This backend does not know about per-scenario languages");
    if (!IsOnline())
        co_return TextResult::Failure("Offline — cannot fetch a translation");

    Log::Info(Logs::Plain, "Fetching scenario {} in locale {}", scenarioId, locale.empty() ? "(default)" : locale);
    // An empty locale is sent as an empty `JsonValue` and not as the string "", which would be
    // taken for a locale's name.
    const JsonObject variables{{"id", scenarioId}, {"locale", locale.empty() ? JsonValue() : JsonValue(locale)}};
    try {
        const auto answer = co_await _graphqlClient->ExecuteWithAuthAsync<ScenarioByIdResponse<ScenarioLocalizedText>>(
            Queries::ScenarioLocalizedById, variables, token);
        if (!answer.IsSuccess) {
            Log::Warning(Logs::Plain, "Failed to fetch the translation: {}", answer.Error);
            co_return TextResult::FailureOf(answer);
        }
        const auto& found = answer.Value.Scenarios;
        co_return found.empty() ? TextResult::Failure("Scenario not found: " + scenarioId)
                                : TextResult::Success(found.front());
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "Exception while fetching the translation: {}", error.what());
        co_return TextResult::Failure(fmt::format("Failed to fetch the translation: {}", error.what()));
    }
}

Task<ContentCheck> Catalogue::FetchCheckAsync(const char* query, CancellationToken token)
{
    // The error is dropped. A failed request gives a check without lists, which `MatchesCheck`
    // counts as a mismatch, so the poll goes on to a full fetch.
    co_return (co_await _graphqlClient->ExecuteWithAuthAsync<ContentCheck>(query, {}, token)).Value;
}

Task<Result<Catalogue::Snapshot>> Catalogue::FetchSnapshotAsync(CancellationToken token)
{
    // Relies on an empty task counting as completed, or the first call would never start a load.
    // The load gets the clear token instead of the caller's, because others may be waiting for it
    // too.
    if (_snapshotInFlight.IsCompleted())
        _snapshotInFlight = LoadSnapshotAsync(_currentContent, UntilCleared());
    co_return co_await WithCancellation(_snapshotInFlight, token);
}

Task<Result<Catalogue::Snapshot>> Catalogue::LoadSnapshotAsync(Snapshot current, CancellationToken token)
{
    const auto snapshot = std::make_shared<ContentSnapshot>();
    const auto adopt = [&](auto fetched, auto list, const char* name) {
        // After a clear the fetch returns a mere failure. Without this check the previous lists
        // would be carried over into a new snapshot.
        token.ThrowIfCancellationRequested();
        // Suppose the courses fail while `current` holds 4 of them: the new snapshot gets those 4.
        // With no `current`, it gets whatever `Value` the failed result carries.
        if (!fetched.IsSuccess)
            Log::Warning(Logs::Plain, "Failed to fetch {}, using cached: {}", name, fetched.Error);
        (*snapshot).*list = fetched.IsSuccess || !current ? fetched.Value : (*current).*list;
    };
    adopt(co_await FetchWithCacheAsync<ClientData>(token), &ContentSnapshot::Clients, "clients");
    adopt(co_await FetchWithCacheAsync<CourseData>(token), &ContentSnapshot::Courses, "courses");

    auto scenarios = co_await FetchWithCacheAsync<ScenarioSummary>(token);
    token.ThrowIfCancellationRequested();
    if (!scenarios.IsSuccess)
        co_return Result<Snapshot>::FailureOf(scenarios);

    snapshot->Scenarios = std::move(scenarios.Value);
    try {
        // Passes a copy, so `Scenarios` keeps its entries. If the join throws,
        // `ScenariosWithStatus` stays empty and the snapshot is still returned.
        snapshot->ScenariosWithStatus = co_await JoinWithLocalStateAsync(snapshot->Scenarios);
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "Exception enriching scenarios with status: {}", error.what());
    }
    // The time of assembly, even when lists came from the cache.
    snapshot->FetchedAt = DateTime::UtcNow();
    co_return Result<Snapshot>::Success(snapshot);
}

Task<std::vector<ScenarioWithStatus>> Catalogue::JoinWithLocalStateAsync(std::vector<ScenarioSummary> scenarios)
{
    return _downloadService->GetScenariosWithStatusAsync(std::move(scenarios));
}

void Catalogue::Clear()
{
    // Goes first, so that running fetches are cancelled before the cache is emptied.
    ClearLists();
    _storageService->ClearCache();
}

void Catalogue::ClearLists()
{
    _currentContent = nullptr;
    // Lets the next `FetchSnapshotAsync` start a new load instead of joining the cancelled one.
    _snapshotInFlight = {};
    // Fires the tokens handed out so far and provides a fresh one for later fetches.
    _cleared.Renew();
    for (const auto* key : {ListOf<ClientData>::Key, ListOf<CourseData>::Key, ListOf<ScenarioSummary>::Key})
        _storageService->DeleteCachedDataAsync(key).Forget();
}

} // namespace ViviruZI::Platform
