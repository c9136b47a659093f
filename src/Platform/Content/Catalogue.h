#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Data/Content/ScenarioData.h"
#include "Data/Result.h"
#include "Data/Services/INetworkChecker.h"
#include "Platform/Records/ContentRecords.h"

#include <memory>

namespace ViviruZI::Platform {

class GraphQLClient;
class IDownloadService;
class StorageService;

/// The answer to a check request. A list that the answer lacks, or that of a failed request, is absent.
struct ContentCheck {
    std::optional<std::vector<ScenarioCheckEntry>> Scenarios;
    std::optional<std::vector<CourseCheckEntry>> Courses;

    static JsonMembers<ContentCheck> JsonTable();
};

/// The catalogue in its three places: on the platform, in the disk cache and in memory.
///
/// In the list operations `T` is `ClientData`, `CourseData` or `ScenarioSummary`.
class Catalogue : public std::enable_shared_from_this<Catalogue> {
public:
    using Snapshot = std::shared_ptr<const ContentSnapshot>;

    Catalogue(std::shared_ptr<GraphQLClient> graphqlClient, std::shared_ptr<StorageService> storageService,
              std::shared_ptr<IDownloadService> downloadService, std::shared_ptr<INetworkChecker> networkChecker,
              bool roleplayAware);

    /// From the platform, which also renews the cache; from the cache when offline or when the request fails.
    template <class T>
    Task<Result<std::vector<T>>> FetchWithCacheAsync(CancellationToken token);
    /// The cached list as JSON; empty when there is none.
    template <class T>
    Task<std::string> LoadCachedTextAsync(CancellationToken token);

    Task<Result<ScenarioData>> FetchScenarioAsync(std::string scenarioId, CancellationToken token);
    Task<Result<ScenarioLocalizedText>> FetchTranslationAsync(std::string scenarioId, std::string locale,
                                                              CancellationToken token);
    Task<ContentCheck> FetchCheckAsync(const char* query, CancellationToken token);
    /// The three lists anew, as one snapshot, in which the current snapshot's lists stand in for clients or courses
    /// that cannot be had. Fails when the scenarios cannot be had. Whoever asks while a fetch runs shares it, so that
    /// the screens and the poll never fetch a list twice over; a token that fires stops only its own wait.
    Task<Result<Snapshot>> FetchSnapshotAsync(CancellationToken token);
    Task<std::vector<ScenarioWithStatus>> JoinWithLocalStateAsync(std::vector<ScenarioSummary> scenarios);

    const Snapshot& Current() const { return _currentContent; }
    void SetCurrent(Snapshot snapshot) { _currentContent = std::move(snapshot); }

    /// Forgets the snapshot and empties the disk cache.
    void Clear();
    /// The same, but of the disk cache only its own lists go.
    void ClearLists();
    /// Fires at the next `Clear`. What was asked for before it belongs to whoever was signed in then: do not keep it.
    CancellationToken UntilCleared() const { return _cleared.Token(); }

    bool IsOnline() const { return _networkChecker->IsConnected(); }

private:
    Task<Result<Snapshot>> LoadSnapshotAsync(Snapshot current, CancellationToken token);

    std::shared_ptr<GraphQLClient> _graphqlClient;
    std::shared_ptr<StorageService> _storageService;
    std::shared_ptr<IDownloadService> _downloadService;
    std::shared_ptr<INetworkChecker> _networkChecker;
    bool _roleplayAware;
    Snapshot _currentContent;
    Task<Result<Snapshot>> _snapshotInFlight;
    CancellationTokenSource _cleared;
};

} // namespace ViviruZI::Platform
