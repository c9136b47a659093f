#pragma once

#include "Core/Async/Task.h"
#include "Data/Content/ScenarioData.h"
#include "Data/Result.h"
#include "Platform/Records/ContentRecords.h"

namespace ViviruZI::Platform {
class PlatformClient;
}

namespace ViviruZI::Application {

using Catalogue = std::shared_ptr<const Platform::ContentSnapshot>;

/// The content service's snapshot, or else the one that it fetches. Null when the scenarios cannot be had, or when the
/// token fires; clients or courses that cannot be had count as none.
Task<Catalogue> LoadCatalogueAsync(std::shared_ptr<Platform::PlatformClient> platform, CancellationToken token);

/// The platform's description of the listed scenario in full. An answer for another draft fails: it would be stored in
/// that draft's folder, and the screen that asked would wait for it for ever.
Task<Result<ScenarioData>> FetchScenarioAsync(std::shared_ptr<Platform::PlatformClient> platform,
                                              ScenarioSummary summary, CancellationToken token);

// Null when there is no such entry.
const ScenarioSummary* FindScenario(const Platform::ContentSnapshot& catalogue, const std::string& keyValue);
const ClientData* FindClient(const Platform::ContentSnapshot& catalogue, const std::optional<ClientRef>& client);

std::string ClientName(const Platform::ContentSnapshot& catalogue, const std::optional<ClientRef>& client);

inline std::string IdOf(const std::optional<ClientRef>& client)
{
    return client ? client->Id : "";
}

} // namespace ViviruZI::Application
