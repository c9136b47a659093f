/*
 * Gathers the scenarios on the device from the downloads and the older version's store, and sizes
 * or deletes them. Unavailable narrows the result of All by the catalogue, so the queue rule holds
 * for both. A result is a snapshot of keys, while Bytes asks for the sizes at each call.
 */
#include "Application/Presentation/Screens/Settings/StoredScenarios.h"

#include "Application/Migration/VrLegacyMigrationService.h"
#include "Application/Presentation/Screens/Common/Catalogue.h"
#include "Platform/PlatformClient.h"
#include "Platform/Services/IContentService.h"
#include "Platform/Services/IDownloadService.h"

#include <algorithm>

namespace ViviruZI::Application {

using Platform::PlatformClient;

StoredScenarios StoredScenarios::All(const PlatformClient& platform)
{
    const auto& downloads = *platform.Downloads();
    const auto queue = downloads.GetQueueSnapshot();
    StoredScenarios stored{downloads.GetDownloadedScenarioKeys(), VrLegacyMigrationService::PendingKeyValues()};
    // Drops keys that the service does not confirm as downloaded and those still queued: three
    // downloaded keys with one queued leave two. Legacy keys are not filtered.
    std::erase_if(stored.Downloads, [&](const ScenarioKey& key) {
        return !downloads.IsDownloaded(key) ||
               std::ranges::count(queue, key, &Platform::DownloadQueueSnapshot::Key) > 0;
    });
    return stored;
}

StoredScenarios StoredScenarios::Unavailable(const PlatformClient& platform)
{
    const auto catalogue = platform.Content()->CurrentContent();
    // Without this return there would be no list to search, and nothing could be told to be
    // unavailable.
    if (!catalogue)
        return {};
    auto stored = All(platform);
    std::erase_if(stored.Downloads, [&](const ScenarioKey& key) { return FindScenario(*catalogue, key.Value); });
    std::erase_if(stored.LegacyKeys, [&](const std::string& key) { return FindScenario(*catalogue, key); });
    return stored;
}

double StoredScenarios::Bytes(const PlatformClient& platform) const
{
    int64_t bytes = 0;
    for (const auto& key : Downloads)
        bytes += platform.Downloads()->GetScenarioDiskSize(key);
    for (const auto& key : LegacyKeys)
        bytes += VrLegacyMigrationService::GetPendingScenarioSize(key);
    return static_cast<double>(bytes);
}

// Holds the platform and the scenarios by value, since it may run on after the caller's
// temporaries are gone. Legacy keys go before the first suspension, without a look at the token.
Task<> DeleteStoredScenariosAsync(std::shared_ptr<PlatformClient> platform, StoredScenarios scenarios,
                                  CancellationToken token)
{
    for (const auto& key : scenarios.LegacyKeys)
        VrLegacyMigrationService::DeleteScenario(key);
    for (const auto& key : scenarios.Downloads) {
        co_await platform->Downloads()->DeleteScenarioAsync(key, token);
        token.ThrowIfCancellationRequested();
    }
}

} // namespace ViviruZI::Application
