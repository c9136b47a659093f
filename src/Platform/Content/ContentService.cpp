/*
 * Gives callers one object for content and passes their calls on to the catalogue, the poller and
 * the cache checks. All of these work on the same catalogue, so a snapshot that one makes current
 * is what the others see. The poller's events are raised again as the service's own. Polling does
 * not begin until it is asked for.
 */
#include "Platform/Content/ContentService.h"

#include "Platform/Content/CacheChecks.h"
#include "Platform/Content/ContentPoller.h"

namespace ViviruZI::Platform {
namespace {

// Passes on the value alone, so a caller does not learn the error text of a failed fetch.
Task<Catalogue::Snapshot> ValueOf(Task<Result<Catalogue::Snapshot>> fetch)
{
    co_return (co_await fetch).Value;
}

} // namespace

// The poller is built from `_catalogue`, which must therefore be declared before `_poller`.
ContentService::ContentService(std::shared_ptr<GraphQLClient> graphqlClient,
                               std::shared_ptr<StorageService> storageService,
                               std::shared_ptr<IDownloadService> downloadService,
                               std::shared_ptr<INetworkChecker> networkChecker, int pollingIntervalMs,
                               bool roleplayAware)
    : _catalogue(std::make_shared<Catalogue>(std::move(graphqlClient), std::move(storageService),
                                             std::move(downloadService), std::move(networkChecker), roleplayAware)),
      _poller(std::make_shared<ContentPoller>(_catalogue, std::chrono::milliseconds(pollingIntervalMs)))
{
    // The handlers capture `this`, so the subscriptions kept in `_relays` must not outlive the
    // service.
    _relays += _poller->Updated.Subscribe([this](const auto& snapshot) { ContentUpdated.Raise(snapshot); });
    _relays += _poller->Failed.Subscribe([this](const auto& message) { ContentRefreshFailed.Raise(message); });
}

ContentService::~ContentService()
{
    // The loop runs detached. This tells it to end but does not wait for it.
    _poller->Stop();
}

Task<Result<std::vector<ClientData>>> ContentService::GetClientsAsync(CancellationToken ct)
{
    return _catalogue->FetchWithCacheAsync<ClientData>(ct);
}

Task<Result<std::vector<CourseData>>> ContentService::GetCoursesAsync(CancellationToken ct)
{
    return _catalogue->FetchWithCacheAsync<CourseData>(ct);
}

Task<Result<std::vector<ScenarioSummary>>> ContentService::GetScenariosAsync(CancellationToken ct)
{
    return _catalogue->FetchWithCacheAsync<ScenarioSummary>(ct);
}

Task<Result<ScenarioData>> ContentService::GetScenarioByIdAsync(std::string scenarioId, CancellationToken ct)
{
    return _catalogue->FetchScenarioAsync(std::move(scenarioId), ct);
}

Task<Result<ScenarioLocalizedText>> ContentService::GetScenarioLocalizedAsync(std::string scenarioId,
                                                                              std::string locale, CancellationToken ct)
{
    return _catalogue->FetchTranslationAsync(std::move(scenarioId), std::move(locale), ct);
}

Task<std::shared_ptr<const ContentSnapshot>> ContentService::FetchContentSnapshotAsync(CancellationToken ct)
{
    // Joins a load that is already running, such as the poll's. The snapshot is returned without
    // becoming `CurrentContent`.
    return ValueOf(_catalogue->FetchSnapshotAsync(ct));
}

Task<Result<ContentChanges>> ContentService::CheckForChangesAsync(CancellationToken ct)
{
    return CacheChecks::CheckForChangesAsync(_catalogue, ct);
}

Task<CacheValidationResult> ContentService::ValidateCacheAsync(CancellationToken ct)
{
    return CacheChecks::ValidateAsync(_catalogue, ct);
}

void ContentService::StartPolling()
{
    // With an interval of 0 this starts nothing, and `IsPolling` stays false.
    _poller->Start();
}

void ContentService::StopPolling()
{
    _poller->Stop();
}

bool ContentService::IsPolling() const
{
    return _poller->IsPolling();
}

std::shared_ptr<const ContentSnapshot> ContentService::CurrentContent() const
{
    // Null until a snapshot is made current, and again after a clear.
    return _catalogue->Current();
}

void ContentService::ClearContent()
{
    // Polling goes on: the next online round finds no current content, loads it all and raises
    // `ContentUpdated`.
    _catalogue->Clear();
}

void ContentService::ClearCatalogue()
{
    _catalogue->ClearLists();
}

} // namespace ViviruZI::Platform
