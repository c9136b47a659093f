#pragma once

#include "Platform/Attempts/EventService.h"
#include "Platform/Content/ContentService.h"
#include "Platform/Downloads/DownloadService.h"
#include "Platform/Support/PlatformFixture.h"

namespace ViviruZI::Testing {

/// A base class, so that the folder is there before the server that serves it.
struct ContentFolder {
    TempDirectory Published;
};

/// What tests vary about a scenario of sphere scenes.
struct ScenarioOutline {
    std::vector<std::string> VideoIds = {"a", "b"};
    /// Without one the scenario has no document; with one, a document of two pages.
    std::string PdfId;
};

/// The catalogue, download and event services on top of `PlatformFixture`, with Robin signed in and nothing published.
class ContentFixture : private ContentFolder, public PlatformFixture {
protected:
    /// How far the clock moves whenever a download has nothing to do but wait for its next poll.
    static constexpr auto PollStep = 50ms;

    ContentFixture();

    /// As `Restart`, with these services. Without a downloader they get the real one.
    void RestartServices(std::shared_ptr<IDownloader> downloader = nullptr,
                         std::shared_ptr<IVoiceModelStore> voiceModels = nullptr);

    /// Publishes a version of the draft, under a new id, and gives its description.
    ScenarioData Publish(const std::string& draftId, const ScenarioOutline& outline = {});
    /// The content of a published file, such as "a-LOW.mp4" or "guide-1.jpg".
    static std::string BytesOf(const std::string& publishedName);
    /// The published name of what lies under each name in the scenario's media folder, or "damaged".
    std::map<std::string, std::string> MediaOf(const std::string& draftId) const;
    /// The names of the files that were fetched since the last call, sorted.
    std::vector<std::string> TakeFetchedFiles() const;

    /// Waits until the download queue is empty.
    void FinishDownloads();

    using ContentFolder::Published;
    std::shared_ptr<Platform::DownloadService> Downloads;
    std::shared_ptr<Platform::ContentService> Content;
    std::shared_ptr<Platform::EventService> Events;
    /// Every change that `Downloads` announced.
    std::vector<Platform::DownloadQueueEvent> Changes;

private:
    int _lastVersion = 0;
    Subscription _changesFollowed;
};

} // namespace ViviruZI::Testing
