/*
 * Publishes scenarios into a folder that a local platform serves, and builds the content, download
 * and event services that fetch them. Each published file carries its own name in its first line,
 * so a downloaded copy can be recognised whatever it is called on disk. Tests publish a draft, let
 * the queue run empty and then compare the media folder or the platform's request log with what
 * they expect.
 */
#include "Platform/Support/ContentFixture.h"

#include "BackgroundDownloader/Downloader.h"
#include "Core/Files/Files.h"

namespace ViviruZI::Testing {

using namespace Platform;

ContentFixture::ContentFixture() : PlatformFixture(Published.Path())
{
    // The restart below replaces Tokens and Session, so only what this sign-in left in files
    // outlasts the constructor.
    SignIn();
    RestartServices();
}

void ContentFixture::RestartServices(std::shared_ptr<IDownloader> downloader,
                                     std::shared_ptr<IVoiceModelStore> voiceModels)
{
    // This has to come first, because it replaces the HTTP client, storage, network checker and
    // API client that the services below are built on.
    Restart();
    if (!downloader)
        downloader = std::make_shared<BackgroundDownloader::Downloader>();
    Downloads = std::make_shared<DownloadService>(downloader, Http, FileSystem, Storage, Network, Server.ApiUrl(),
                                                  false, voiceModels);
    Content = std::make_shared<ContentService>(Api, Storage, Downloads, Network, 10'000, true);
    Events = std::make_shared<EventService>(Api, Tokens, Storage, Network, ThisDevice);
    // Changes is not emptied here, so after a restart it still holds what the earlier download
    // service announced.
    _changesFollowed =
        Downloads->OnDownloadStateChanged.Subscribe([this](const auto& change) { Changes.push_back(change); });
}

ScenarioData ContentFixture::Publish(const std::string& draftId, const ScenarioOutline& outline)
{
    const auto file = [&](const std::string& name) {
        // A file that exists is left alone, so a later version of the same draft shares its media
        // with the earlier one.
        if (!Files::Exists(Published / draftId / name))
            Published.Write(draftId + "/" + name, BytesOf(name));
        return name;
    };

    JsonArray scenes;
    for (const auto& id : outline.VideoIds) {
        JsonArray qualities;
        for (const char* quality : {"LOW", "MEDIUM", "HIGH"})
            qualities.push_back(
                JsonObject{{"quality", quality}, {"kind", "VIDEO_360"}, {"url", file(id + "-" + quality + ".mp4")}});
        scenes.push_back(JsonObject{{"id", id}, {"video", JsonObject{{"id", id}, {"qualities", qualities}}}});
    }

    // All drafts share one counter: publishing "x" and then "y" gives "x-v1" and "y-v2".
    const auto id = fmt::format("{}-v{}", draftId, ++_lastVersion);
    JsonValue scenario =
        JsonObject{{"id", id}, {"draftId", draftId}, {"name", "Scenario " + draftId}, {"scenes", scenes}};
    if (!outline.PdfId.empty()) {
        JsonArray pages;
        for (const int page : {1, 2})
            pages.push_back(JsonObject{
                {"pageNumber", page}, {"checksum", ""}, {"url", file(fmt::format("{}-{}.jpg", outline.PdfId, page))}});
        scenario.Set("pdf", JsonObject{{"id", outline.PdfId}, {"images", pages}});
    }
    // This overwrites the draft's previous description, and the reload has to follow it before the
    // new id can be fetched.
    Published.Write(draftId + "/scenario.json", scenario.Dump());
    Admin("content/reload");

    const auto fetched = Await(Content->GetScenarioByIdAsync(id));
    if (!fetched.IsSuccess)
        throw std::runtime_error("Could not publish: " + fetched.Error);
    return fetched.Value;
}

std::string ContentFixture::BytesOf(const std::string& publishedName)
{
    // The newline ends the name, which is how MediaOf finds it again; the dots only add size.
    return publishedName + "\n" + std::string(20'000, '.');
}

std::map<std::string, std::string> ContentFixture::MediaOf(const std::string& draftId) const
{
    std::map<std::string, std::string> media;
    for (const auto& file : Files::ListFiles(Storage->GetScenarioMediaPath({draftId, false}))) {
        const auto bytes = Files::ReadAll(file);
        // Without a newline the whole content is taken as the name. That can't match BytesOf,
        // which adds a newline and dots, so the file counts as damaged, as does one that was cut
        // short.
        const auto publishedName = bytes.substr(0, bytes.find('\n'));
        media[file.filename()] = bytes == BytesOf(publishedName) ? publishedName : "damaged";
    }
    return media;
}

std::vector<std::string> ContentFixture::TakeFetchedFiles() const
{
    const auto requests = JsonValue::Parse(Server.Get("requests"));
    // This empties the platform's whole request log, so Requests and Operations lose their earlier
    // entries too.
    Server.Delete("requests");

    std::vector<std::string> names;
    for (const auto& request : requests.AsArray()) {
        // Repeats are kept, so a file that was fetched twice is listed twice.
        if (request["method"].ToText() == "GET" && request.Contains("file"))
            names.push_back(std::filesystem::path(request["file"].AsString()).filename());
    }
    std::ranges::sort(names);
    return names;
}

void ContentFixture::FinishDownloads()
{
    Loop.RunUntil([this] { return Downloads->GetQueueSnapshot().empty(); }, PollStep);
}

} // namespace ViviruZI::Testing
