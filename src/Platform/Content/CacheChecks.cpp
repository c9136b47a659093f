#include "Platform/Content/CacheChecks.h"

#include "Core/Async/Combinators.h"
#include "Core/Json/Json.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Data/Lookup/ScenarioExtensions.h"
#include "Platform/Content/ContentQueries.h"
#include "Platform/Internal/Guarded.h"
#include "Platform/LogCategories.h"

#include <map>
#include <set>

namespace ViviruZI::Platform::CacheChecks {
namespace {

using Scenarios = std::vector<ScenarioSummary>;

template <class T>
std::vector<T> ReadList(const std::string& cachedText)
{
    return cachedText.empty() ? std::vector<T>() : Json::Read<std::vector<T>>(cachedText);
}

/// The cached scenarios that the server still has, or nothing when one of them has been republished.
std::optional<Scenarios> AnalyzeCacheDiff(const std::vector<ScenarioCheckEntry>& serverList,
                                          const Scenarios& cachedList)
{
    std::map<ScenarioKey, std::string> cachedIds;
    for (const auto& scenario : cachedList) {
        if (!scenario.DraftId.empty())
            cachedIds[GetKey(scenario)] = scenario.Id;
    }

    std::set<ScenarioKey> stillThere;
    bool hasNew = false;
    for (const auto& entry : serverList) {
        const auto cached = cachedIds.find({entry.DraftId, entry.Testing});
        if (cached == cachedIds.end()) {
            hasNew |= !entry.DraftId.empty();
        } else if (cached->second == entry.Id) {
            stillThere.insert(cached->first);
        } else {
            Log::Info(Logs::ValidateCache, "scenario {} republished (Id changed), requires full fetch", entry.DraftId);
            Log::Info(Logs::ValidateCache, "RequiresFullFetch");
            return std::nullopt;
        }
    }

    const bool hasRemoved = stillThere.size() < cachedIds.size();
    if (!hasNew && !hasRemoved) {
        Log::Info(Logs::ValidateCache, "Identical");
        return cachedList;
    }

    auto patched = cachedList;
    const auto removed =
        std::erase_if(patched, [&](const auto& scenario) { return !stillThere.contains(GetKey(scenario)); });
    if (hasRemoved)
        Log::Info(Logs::ValidateCache, "removed {} scenarios no longer on server", removed);
    if (hasNew) {
        Log::Info(Logs::ValidateCache, "{} new scenarios on server (will appear after background refresh)",
                  std::ssize(serverList) - std::ssize(patched));
    }
    Log::Info(Logs::ValidateCache, "SafeWithPatching");
    return patched;
}

/// The scenarios that may be shown. A cache that cannot be checked is trusted.
Task<std::optional<Scenarios>> ConfirmAsync(std::shared_ptr<Catalogue> catalogue, Scenarios cached,
                                            CancellationToken token)
{
    if (!catalogue->IsOnline()) {
        Log::Info(Logs::ValidateCache, "offline, trusting disk cache");
        co_return cached;
    }

    try {
        const auto check = co_await catalogue->FetchCheckAsync(Queries::ScenariosCheck, token);
        if (check.Scenarios)
            co_return AnalyzeCacheDiff(*check.Scenarios, cached);
        Log::Warning(Logs::ValidateCache, "ScenarioCheck call failed, using cache as fallback");
    } catch (const OperationCanceled&) {
        co_return std::nullopt;
    } catch (const std::exception& error) {
        Log::Warning(Logs::ValidateCache, "check failed ({}), using cache as fallback", error.what());
    }
    co_return cached;
}

template <class T>
bool HasChanged(const std::string& cachedText, const Result<std::vector<T>>& fresh)
{
    return fresh.IsSuccess && Json::TryRead<std::vector<T>>(cachedText) != fresh.Value;
}

} // namespace

Task<CacheValidationResult> ValidateAsync(std::shared_ptr<Catalogue> catalogue, CancellationToken token)
{
    const auto untilCleared = catalogue->UntilCleared();
    try {
        const auto scenariosText = co_await catalogue->LoadCachedTextAsync<ScenarioSummary>(token);
        if (scenariosText.empty()) {
            Log::Debug(Logs::ValidateCache, "no cached scenarios on disk");
            co_return CacheValidationResult();
        }

        auto cached = ReadList<ScenarioSummary>(scenariosText);
        const auto snapshot = std::make_shared<ContentSnapshot>();
        snapshot->Courses = ReadList<CourseData>(co_await catalogue->LoadCachedTextAsync<CourseData>(token));
        CacheValidationResult result{.CacheHadCourses = !snapshot->Courses.empty(),
                                     .CacheHadScenarios = !cached.empty()};

        auto confirmed = co_await ConfirmAsync(catalogue, std::move(cached), token);
        if (!confirmed)
            co_return result;

        snapshot->Scenarios = std::move(*confirmed);
        snapshot->Clients = ReadList<ClientData>(co_await catalogue->LoadCachedTextAsync<ClientData>(token));
        snapshot->ScenariosWithStatus = co_await catalogue->JoinWithLocalStateAsync(snapshot->Scenarios);
        snapshot->FetchedAt = DateTime::UtcNow();
        untilCleared.ThrowIfCancellationRequested();

        catalogue->SetCurrent(snapshot);
        Log::Info(Logs::ValidateCache, "serving content from validated disk cache");
        result.Snapshot = snapshot;
        co_return result;
    } catch (const OperationCanceled&) {
    } catch (const std::exception& error) {
        Log::Error(Logs::ValidateCache, "unexpected error — {}", error.what());
        Log::Exception(Logs::Plain, error);
    }
    co_return CacheValidationResult();
}

Task<Result<ContentChanges>> CheckForChangesAsync(std::shared_ptr<Catalogue> catalogue, CancellationToken token)
{
    Log::Info(Logs::Plain, "Checking for content changes");
    try {
        const auto cachedClients = co_await catalogue->LoadCachedTextAsync<ClientData>(token);
        const auto cachedCourses = co_await catalogue->LoadCachedTextAsync<CourseData>(token);
        const auto cachedScenarios = co_await catalogue->LoadCachedTextAsync<ScenarioSummary>(token);

        const auto clients = catalogue->FetchWithCacheAsync<ClientData>(token);
        const auto courses = catalogue->FetchWithCacheAsync<CourseData>(token);
        const auto scenarios = catalogue->FetchWithCacheAsync<ScenarioSummary>(token);
        co_await WhenAll(clients, courses, scenarios);

        const ContentChanges changes{HasChanged(cachedClients, clients.Get()), HasChanged(cachedCourses, courses.Get()),
                                     HasChanged(cachedScenarios, scenarios.Get())};
        Log::Info(Logs::Plain, "Content changes detected - Clients: {}, Courses: {}, Scenarios: {}",
                  BoolText(changes.ClientsChanged), BoolText(changes.CoursesChanged),
                  BoolText(changes.ScenariosChanged));
        co_return Result<ContentChanges>::Success(changes);
    } catch (const std::exception& error) {
        LogFailure(Logs::Plain, "Exception while checking for content changes", error);
        co_return Result<ContentChanges>::Failure(fmt::format("Failed to check for changes: {}", error.what()));
    }
}

} // namespace ViviruZI::Platform::CacheChecks
