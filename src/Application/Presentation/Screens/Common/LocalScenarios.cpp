/*
 * Takes one picture of the downloads and the queue, and answers from it what badge and progress
 * each scenario card shows. The constructor fills the sets, and later changes in the download
 * service do not reach them, except through `MarkDownloaded`. Whether another version is on the
 * device, or an older store still holds the scenario, is asked afresh on each call.
 */
#include "Application/Presentation/Screens/Common/LocalScenarios.h"

#include "Application/Migration/VrLegacyMigrationService.h"
#include "Application/Presentation/Screens/Common/Catalogue.h"
#include "Application/Presentation/Screens/Common/SessionFacts.h"
#include "Application/Presentation/Services/ImageCache.h"
#include "Application/Presentation/Services/ScenarioLanguages.h"
#include "Data/Lookup/ScenarioExtensions.h"
#include "Platform/Services/IDownloadService.h"
#include "UI/Screens/ListPanel.h"

namespace ViviruZI::Application {

using UI::CardDownloadState;

LocalScenarios::LocalScenarios(std::shared_ptr<Platform::IDownloadService> downloads) : _downloads(std::move(downloads))
{
    for (const auto& key : _downloads->GetDownloadedScenarioKeysFast()) {
        // The fast list only proposes keys; each one must be confirmed before it counts as
        // downloaded.
        if (_downloads->IsDownloaded(key))
            _downloaded.insert(key.Value);
    }
    for (const auto& entry : _downloads->GetQueueSnapshot()) {
        // Entries in any other state are left out, so having an entry in `_active` means the
        // download is waiting or running.
        if (entry.Status == DownloadStatus::Queued || entry.Status == DownloadStatus::Downloading)
            _active[entry.Key.Value] = entry;
    }
}

bool LocalScenarios::IsOnDevice(const ScenarioKey& key) const
{
    return IsDownloaded(key) || VrLegacyMigrationService::NeedsMigration(key);
}

// The pointer leads into `_active`, which changes only in the constructor, so it is good for as
// long as this object lives.
const Platform::DownloadQueueSnapshot* LocalScenarios::ActiveDownload(const ScenarioKey& key) const
{
    const auto found = _active.find(key.Value);
    return found == _active.end() ? nullptr : &found->second;
}

CardDownloadState LocalScenarios::Badge(const ScenarioSummary& scenario) const
{
    const auto key = GetKey(scenario);
    // An active download comes first: while an update replaces a downloaded version, the card
    // shows the download and not `UpdateAvailable`.
    if (const auto* download = ActiveDownload(key))
        return download->Status == DownloadStatus::Queued ? CardDownloadState::Queued : CardDownloadState::Downloading;
    // A scenario in the older store is offered as an update even when it is not in the downloaded
    // set.
    if (VrLegacyMigrationService::NeedsMigration(key) ||
        (IsDownloaded(key) && IsOtherVersionDownloaded(*_downloads, scenario)))
        return CardDownloadState::UpdateAvailable;
    return IsDownloaded(key) ? CardDownloadState::Downloaded : CardDownloadState::None;
}

bool IsOtherVersionDownloaded(const Platform::IDownloadService& downloads, const ScenarioSummary& scenario)
{
    const auto localId = downloads.GetDownloadedScenarioId(GetKey(scenario));
    // An unknown id on either side counts as no difference. With "a1" on the device and "a2" in
    // the catalogue, under the same key, the answer is true.
    return !localId.empty() && !scenario.Id.empty() && localId != scenario.Id;
}

UI::ScenarioCardData MakeScenarioCard(const PresenterDependencies& deps, const LocalScenarios& local,
                                      const ScenarioSummary& scenario)
{
    const auto key = GetKey(scenario);
    const auto* download = local.ActiveDownload(key);
    // The card's `Id` is the key's value and not the summary's own id, so it is what
    // `FindScenario` expects when looking the entry up again.
    return {.Id = key.Value,
            .Title = ScenarioLanguages::CardTitle(scenario),
            .ImageUrl = scenario.ImageUrl,
            .ClientId = IdOf(scenario.Client),
            .Rating = GetHighscoreForDisplay(deps, key.Value, scenario.Highscore),
            .IsTesting = key.Testing,
            .IsRoleplay = scenario.Kind == ScenarioKind::Roleplay,
            .DownloadState = local.Badge(scenario),
            .DownloadProgress = download ? download->Progress : 0};
}

void ConnectPictures(UI::ListPanel& panel, const std::shared_ptr<ImageCache>& images)
{
    // Each loader shares ownership of the cache, which thus lives at least as long as the panel
    // keeps them. The token is not passed on, so cancelling does not reach the cache.
    panel.ImageLoader = [images](std::string url, CancellationToken) { return images->GetAsync(std::move(url)); };
    panel.ClientLogoLoader = [images](std::string id, CancellationToken) { return images->GetClientLogoAsync(id); };
}

} // namespace ViviruZI::Application
