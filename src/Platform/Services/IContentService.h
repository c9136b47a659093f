#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Data/Content/ScenarioData.h"
#include "Data/Content/ScenarioSummary.h"
#include "Data/Result.h"
#include "Platform/Records/ContentRecords.h"

#include <memory>
#include <string>
#include <vector>

namespace ViviruZI::Platform {

/// The catalogue of clients, courses and scenarios, with its disk cache and its polling for changes.
class IContentService {
public:
    virtual ~IContentService() = default;

    Event<std::shared_ptr<const ContentSnapshot>> ContentUpdated;
    Event<const std::string&> ContentRefreshFailed;

    virtual Task<Result<std::vector<ClientData>>> GetClientsAsync(CancellationToken ct = {}) = 0;
    virtual Task<Result<std::vector<CourseData>>> GetCoursesAsync(CancellationToken ct = {}) = 0;
    virtual Task<Result<std::vector<ScenarioSummary>>> GetScenariosAsync(CancellationToken ct = {}) = 0;
    virtual Task<Result<ScenarioData>> GetScenarioByIdAsync(std::string scenarioId, CancellationToken ct = {}) = 0;
    virtual Task<Result<ScenarioLocalizedText>> GetScenarioLocalizedAsync(std::string scenarioId, std::string locale,
                                                                          CancellationToken ct = {}) = 0;
    /// The three lists fetched anew and joined with what is on the device; null when the scenarios cannot be had. A
    /// screen that asks while the poll fetches them, or the other way round, shares that one fetch.
    virtual Task<std::shared_ptr<const ContentSnapshot>> FetchContentSnapshotAsync(CancellationToken ct = {}) = 0;
    virtual Task<Result<ContentChanges>> CheckForChangesAsync(CancellationToken ct = {}) = 0;
    virtual Task<CacheValidationResult> ValidateCacheAsync(CancellationToken ct = {}) = 0;

    virtual void StartPolling() = 0;
    virtual void StopPolling() = 0;
    virtual bool IsPolling() const = 0;

    /// Null until the catalogue has been loaded.
    virtual std::shared_ptr<const ContentSnapshot> CurrentContent() const = 0;
    /// Forgets the catalogue and empties the disk cache.
    virtual void ClearContent() = 0;
    /// Forgets the catalogue alone, for a user who stays signed in: the session lies in the same cache.
    virtual void ClearCatalogue() = 0;
};

} // namespace ViviruZI::Platform
