#pragma once

#include "Application/Presentation/Navigation/PresenterDependencies.h"
#include "Platform/Records/DownloadRecords.h"
#include "UI/Cards/CardData.h"

#include <unordered_map>
#include <unordered_set>

namespace ViviruZI::Platform {
class IDownloadService;
}
namespace ViviruZI::UI {
class ListPanel;
}

namespace ViviruZI::Application {

/// What is on the device and in the download queue, looked up once for a whole list of scenarios.
class LocalScenarios {
public:
    explicit LocalScenarios(std::shared_ptr<Platform::IDownloadService> downloads);

    bool IsDownloaded(const ScenarioKey& key) const { return _downloaded.contains(key.Value); }
    /// For a download that a scan of the device finds later.
    void MarkDownloaded(const ScenarioKey& key) { _downloaded.insert(key.Value); }
    /// Downloaded, or waiting in the store of an older version.
    bool IsOnDevice(const ScenarioKey& key) const;

    /// Null unless the scenario is queued or downloading.
    const Platform::DownloadQueueSnapshot* ActiveDownload(const ScenarioKey& key) const;

    UI::CardDownloadState Badge(const ScenarioSummary& scenario) const;

private:
    std::shared_ptr<Platform::IDownloadService> _downloads;
    std::unordered_set<std::string> _downloaded;
    std::unordered_map<std::string, Platform::DownloadQueueSnapshot> _active;
};

/// For a scenario that is downloaded: whether the catalogue has another version of it.
bool IsOtherVersionDownloaded(const Platform::IDownloadService& downloads, const ScenarioSummary& scenario);

UI::ScenarioCardData MakeScenarioCard(const PresenterDependencies& deps, const LocalScenarios& local,
                                      const ScenarioSummary& scenario);

/// Lets a list fetch the pictures of the cards that come into view.
void ConnectPictures(UI::ListPanel& panel, const std::shared_ptr<ImageCache>& images);

} // namespace ViviruZI::Application
