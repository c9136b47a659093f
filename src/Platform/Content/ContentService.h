/*
 * Declares the content front that callers use through `IContentService`: one-off queries, a
 * snapshot of all content, checks for changes and a switch for background polling. Queries answer
 * with a `Result` inside a `Task`, so a failure can come back as a value. The work is shared
 * between a catalogue and a poller, both held by shared pointer, and the snapshot is handed out
 * read-only.
 */
#pragma once

#include "Data/Services/INetworkChecker.h"
#include "Platform/Services/IContentService.h"

#include <memory>

namespace ViviruZI::Platform {

// Declared but not included, since shared pointers and parameters do with an incomplete type. The
// source file needs the full definitions.
class Catalogue;
class ContentPoller;
class GraphQLClient;
class IDownloadService;
class StorageService;

/// What the user may see and play: a front over the catalogue, the checks of its cache and its polling.
class ContentService : public IContentService {
public:
    /// With `roleplayAware`, scenarios are asked for their kind, languages and role-play briefing too.
    ContentService(std::shared_ptr<GraphQLClient> graphqlClient, std::shared_ptr<StorageService> storageService,
                   std::shared_ptr<IDownloadService> downloadService, std::shared_ptr<INetworkChecker> networkChecker,
                   int pollingIntervalMs, bool roleplayAware);
    ~ContentService() override;

    Task<Result<std::vector<ClientData>>> GetClientsAsync(CancellationToken ct = {}) override;
    Task<Result<std::vector<CourseData>>> GetCoursesAsync(CancellationToken ct = {}) override;
    Task<Result<std::vector<ScenarioSummary>>> GetScenariosAsync(CancellationToken ct = {}) override;
    Task<Result<ScenarioData>> GetScenarioByIdAsync(std::string scenarioId, CancellationToken ct = {}) override;
    // Both strings are taken by value, so the task does not depend on the caller's strings while
    // it is suspended.
    Task<Result<ScenarioLocalizedText>> GetScenarioLocalizedAsync(std::string scenarioId, std::string locale,
                                                                  CancellationToken ct = {}) override;

    // Gives a bare pointer and not a `Result`, so no error text comes with it.
    Task<std::shared_ptr<const ContentSnapshot>> FetchContentSnapshotAsync(CancellationToken ct = {}) override;
    Task<Result<ContentChanges>> CheckForChangesAsync(CancellationToken ct = {}) override;
    Task<CacheValidationResult> ValidateCacheAsync(CancellationToken ct = {}) override;

    void StartPolling() override;
    void StopPolling() override;
    bool IsPolling() const override;

    std::shared_ptr<const ContentSnapshot> CurrentContent() const override;
    void ClearContent() override;
    void ClearCatalogue() override;

private:
    std::shared_ptr<Catalogue> _catalogue;
    std::shared_ptr<ContentPoller> _poller;
    // Declared last and so destroyed first, while the catalogue and the poller are still held.
    Subscriptions _relays;
};

} // namespace ViviruZI::Platform
