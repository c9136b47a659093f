/*
 * Runs the download service with the real downloader against the test server and compares the
 * media on disk, the fetched files and the events. Faults set on the server make it stall, cut off
 * or answer wrongly, while Files::Intercept and FileFaults make file operations fail. StartAgain
 * plays the next start of the app, with new services and then the repair. Several tests fetch in
 * two steps, so TakeFetchedFiles has to be emptied in between to tell one step's requests from the
 * other's.
 */
#include "Core/Files/Files.h"
#include "Core/Support/FileFaults.h"
#include "Platform/Support/ContentFixture.h"

#include <gmock/gmock.h>

namespace ViviruZI::Platform {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using Media = std::map<std::string, std::string>;

/// Downloads and updates from end to end, with the real downloader.
class ScenarioDownloadTest : public Testing::ContentFixture {
protected:
    Result<> Download(const ScenarioData& scenario, MediaSize mediaSize = MediaSize::Normal)
    {
        return Loop.Await(Downloads->DownloadScenarioAsync(scenario, mediaSize), PollStep);
    }

    // Drops the record of earlier fetches first, so a later TakeFetchedFiles lists this update
    // alone. The result is the status of the last event.
    DownloadStatus Update(const ScenarioData& scenario, MediaSize mediaSize = MediaSize::Normal)
    {
        TakeFetchedFiles();
        Downloads->EnqueueUpdate(scenario, mediaSize);
        FinishDownloads();
        return Changes.back().Status;
    }

    /// Leaves the download with its first file complete and its second half-way.
    void StallHalfWay(const ScenarioData& scenario)
    {
        // The fault strikes one request and is then used up, so a later download of the same file
        // goes through.
        Admin("faults", R"({"file": "b-LOW.mp4", "type": "stall", "count": 1})");
        Downloads->EnqueueDownload(scenario, MediaSize::Normal);
        // One of two files complete and half of the other make 0.75, just above the limit.
        Loop.RunUntil([&] { return Changes.back().Progress > 0.74f; }, PollStep);
    }

    void StartAgain()
    {
        RestartServices();
        // The repair judges each scenario by its manifest and files before stray partial files are
        // cleared.
        Await(Downloads->ReconcileInterruptedDownloadsAsync());
        Await(Downloads->CleanupTempFilesAsync());
    }

    const ScenarioKey Key{"7", false};
    const std::filesystem::path Folder = DataRoot / "Scenarios/Scenario7";
};

TEST_F(ScenarioDownloadTest, StoresTheDescriptionTheManifestAndEachFileOnce)
{
    // The scenes use video a twice, but it is stored and fetched once: two videos and two pages
    // make four files.
    const auto scenario = Publish("7", {{"a", "b", "a"}, "guide"});

    ASSERT_EQ(Download(scenario, MediaSize::High), Result<>::Success());

    // The size picks both the name and the quality: High stores the MEDIUM file under "-high",
    // Normal the LOW file under "-normal".
    EXPECT_EQ(MediaOf("7"), (Media{{"videoa-high.mp4", "a-MEDIUM.mp4"},
                                   {"videob-high.mp4", "b-MEDIUM.mp4"},
                                   {"pdf-image-1.jpg", "guide-1.jpg"},
                                   {"pdf-image-2.jpg", "guide-2.jpg"}}));
    EXPECT_EQ(TakeFetchedFiles().size(), 4u);
    EXPECT_EQ(Await(Downloads->LoadLocalScenarioAsync(Key)).Value, scenario);
    EXPECT_EQ(Downloads->GetDownloadedScenarioId(Key), scenario.Id);
    EXPECT_EQ(Downloads->GetDownloadedMediaSize(Key), MediaSize::High);
    EXPECT_EQ(Storage->LoadManifestSync(Key)->ExpectedFileCount, 5);
    EXPECT_EQ(Changes.back(), (DownloadQueueEvent{Key, DownloadStatus::Completed, 1, 5, 5}));
    // Equal neighbours are allowed, but progress may never go back.
    EXPECT_TRUE(std::ranges::is_sorted(Changes, {}, &DownloadQueueEvent::Progress));
    EXPECT_THAT(Logs.Errors(), IsEmpty());
}

TEST_F(ScenarioDownloadTest, AnUpdateFetchesOnlyWhatChanged)
{
    Download(Publish("7", {{"a", "b"}, "guide"}));

    const auto second = Publish("7", {{"a", "c"}, "guide"});
    EXPECT_EQ(Update(second), DownloadStatus::Completed);
    EXPECT_THAT(TakeFetchedFiles(), ElementsAre("c-LOW.mp4"));
    EXPECT_FALSE(MediaOf("7").contains("videob-normal.mp4"));
    // Kept are video a and the guide's two pages; c is new and b is no longer used.
    EXPECT_TRUE(Logs.Contains("Update diff: 3 keep, 1 download, 1 delete"));

    // The same files in another order: the description changes, but nothing needs to be fetched.
    const auto third = Publish("7", {{"c", "a"}, "guide"});
    EXPECT_EQ(Update(third), DownloadStatus::Completed);
    EXPECT_THAT(TakeFetchedFiles(), IsEmpty());
}

TEST_F(ScenarioDownloadTest, AnUpdateReplacesFilesThatKeepTheirNames)
{
    // High and VeryHigh both store "videoa-high.mp4", and both documents name their pages
    // "pdf-image-1.jpg" and so on. An update that compared names alone would keep the old content.
    Download(Publish("7", {{"a"}, "guide"}), MediaSize::High);

    EXPECT_EQ(Update(Publish("7", {{"a"}, "manual"}), MediaSize::VeryHigh), DownloadStatus::Completed);

    EXPECT_EQ(MediaOf("7"), (Media{{"videoa-high.mp4", "a-HIGH.mp4"},
                                   {"pdf-image-1.jpg", "manual-1.jpg"},
                                   {"pdf-image-2.jpg", "manual-2.jpg"}}));
}

TEST_F(ScenarioDownloadTest, ARetriedUpdateFetchesWhatIsStillMissing)
{
    Download(Publish("7", {{"a"}}));
    // Three attempts of one request each could not outlast four failures, so the downloader also
    // repeats requests within an attempt.
    Admin("faults", R"({"file": "c-LOW.mp4", "type": "status", "status": 503, "count": 4})");

    EXPECT_EQ(Update(Publish("7", {{"a", "c"}})), DownloadStatus::Completed);

    EXPECT_TRUE(Logs.Contains("Retrying download (1/2): 7"));
    // The repair must find nothing to remove, which shows that the manifest of a retried update
    // fits its files.
    StartAgain();
    EXPECT_EQ(MediaOf("7"), (Media{{"videoa-normal.mp4", "a-LOW.mp4"}, {"videoc-normal.mp4", "c-LOW.mp4"}}));
}

TEST_F(ScenarioDownloadTest, AnUpdateThatFailsForGoodTakesTheScenarioAway)
{
    Download(Publish("7", {{"a"}}));
    // Without a count the fault stays, so every attempt fails.
    Admin("faults", R"({"file": "c-LOW.mp4", "type": "status", "status": 404})");

    EXPECT_EQ(Update(Publish("7", {{"c"}})), DownloadStatus::Failed);
    EXPECT_EQ(Changes.back().Error, "Update download failed");
    // The folder goes half a second after the failure. The old version is not brought back.
    Advance(500ms);
    EXPECT_FALSE(Files::DirectoryExists(Folder));
}

TEST_F(ScenarioDownloadTest, ABadAnswerFailsItAndTheNextDownloadResumes)
{
    const auto scenario = Publish("7");
    // The first fault is a clear refusal, the second an answer that breaks off. Either way the
    // complete file a stays for the next attempt, and the partial b leaves nothing behind.
    for (const auto& [fault, logged] :
         {std::pair(R"("status", "status": 404)", "HTTP 404"), {R"("truncate")", "reason=download-Failed"}}) {
        Admin("faults", fmt::format(R"({{"file": "b-LOW.mp4", "type": {}}})", fault));
        // Makes sure the text searched for below comes from this round.
        Logs.Clear();

        EXPECT_EQ(Download(scenario), Result<>::Failure("Download failed"));
        EXPECT_TRUE(Logs.Contains(logged));
        EXPECT_TRUE(Downloads->HasFailedDownload(Key));
        EXPECT_THAT(MediaOf("7"), ElementsAre(Pair("videoa-normal.mp4", "a-LOW.mp4")));
        Server.Delete("faults");
    }

    TakeFetchedFiles();
    EXPECT_EQ(Download(scenario), Result<>::Success());
    // File a has survived two failed downloads and is not fetched again.
    EXPECT_THAT(TakeFetchedFiles(), ElementsAre("b-LOW.mp4"));
}

TEST_F(ScenarioDownloadTest, AFileOfAnotherSizeThanListedNeverCountsAsDownloaded)
{
    const auto scenario = Publish("7");
    // The answer is a success in terms of HTTP, so the size is what gives it away: 33 bytes
    // instead of the 20010 listed.
    Admin("faults", R"({"file": "b-LOW.mp4", "type": "body", "body": "<html>Sign in to the Wi-Fi</html>"})");

    EXPECT_EQ(Download(scenario), Result<>::Failure("Download incomplete: 1 files missing"));
    EXPECT_TRUE(Logs.Contains("Retrying download (2/2): 7"));
    EXPECT_TRUE(Logs.Contains("videob-normal.mp4 (it has 33 bytes, 20010 listed)"));
    EXPECT_FALSE(Downloads->IsDownloaded(Key));

    Server.Delete("faults");
    TakeFetchedFiles();
    EXPECT_EQ(Download(scenario), Result<>::Success());
    EXPECT_THAT(TakeFetchedFiles(), ElementsAre("b-LOW.mp4"));
    EXPECT_EQ(MediaOf("7"), (Media{{"videoa-normal.mp4", "a-LOW.mp4"}, {"videob-normal.mp4", "b-LOW.mp4"}}));

    // What took the place of a complete file later is found at the next start.
    Files::Replace(Folder / "Media/videob-normal.mp4", "<html>Sign in to the Wi-Fi</html>");
    StartAgain();
    // A file of the wrong size counts as missing, so one of two is gone and the repair takes the
    // scenario away.
    EXPECT_FALSE(Downloads->IsDownloaded(Key));
    EXPECT_TRUE(Logs.Contains("missing 1/2 expected files"));
}

TEST_F(ScenarioDownloadTest, AStallFailsIt)
{
    const auto scenario = Publish("7", {{"a"}});
    Admin("faults", R"({"file": "a-LOW.mp4", "type": "stall"})");

    Downloads->EnqueueDownload(scenario, MediaSize::Normal);
    // Each attempt reaches half of the single file, 0.5, and then hears nothing for 120 seconds.
    // The third abort is final.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Loop.RunUntil([&] { return Changes.back().Progress > 0.4f; }, PollStep);
        Loop.Advance(120s);
    }

    EXPECT_EQ(Changes.back(),
              (DownloadQueueEvent{.Key = Key, .Status = DownloadStatus::Failed, .Error = "Download failed"}));
    EXPECT_TRUE(Logs.Contains("Download aborted after 120s"));
    EXPECT_THAT(MediaOf("7"), IsEmpty());
}

TEST_F(ScenarioDownloadTest, AFullDiskFailsIt)
{
    const auto scenario = Publish("7");
    // Media are written under a ".temp" name first, so this hits them but leaves the description
    // and the manifest writable.
    const auto fullDisk = Files::Intercept([](Files::Operation operation, const Files::Path& path) {
        return operation == Files::Operation::Write && path.extension() == ".temp" ? ENOSPC : 0;
    });

    EXPECT_EQ(Download(scenario), Result<>::Failure("Download failed"));
    EXPECT_TRUE(Logs.Contains("No space left on device"));
    EXPECT_FALSE(Downloads->IsDownloaded(Key));
    EXPECT_THAT(MediaOf("7"), IsEmpty());
}

TEST_F(ScenarioDownloadTest, AnIdThatLeadsOutOfTheFolderFailsItBeforeAnythingIsWritten)
{
    auto scenario = Publish("7");
    // Put into the media name this gives "Media/video/../../../escape-normal.mp4", which lies
    // beside the scenario's folder instead of inside it.
    scenario.Scenes[0].Video->Id = "/../../../escape";
    EXPECT_FALSE(Download(scenario).IsSuccess);

    scenario = Publish("7");
    // Here the folder itself would become "Scenarios/Scenario/../../escape", which is outside
    // Scenarios.
    scenario.DraftId = "/../../escape";
    EXPECT_FALSE(Download(scenario).IsSuccess);

    EXPECT_THAT(TakeFetchedFiles(), IsEmpty());
    EXPECT_THAT(Files::ListDirectories(DataRoot / "Scenarios"), IsEmpty());
}

TEST_F(ScenarioDownloadTest, CancellingDeletesTheFolderAndThenSaysSoAgain)
{
    StallHalfWay(Publish("7"));
    // Drops the events of the transfer, so the lists below hold what the cancel brings.
    Changes.clear();
    const DownloadQueueEvent cancelled{Key, DownloadStatus::Cancelled};

    Downloads->CancelDownload(Key);
    Advance(499ms);
    // The first event comes at once; the second one, after 500ms, comes with the deletion of the
    // folder.
    EXPECT_THAT(Changes, ElementsAre(cancelled));

    Advance(1ms);
    EXPECT_THAT(Changes, ElementsAre(cancelled, cancelled));
    EXPECT_FALSE(Files::DirectoryExists(Folder));
}

TEST_F(ScenarioDownloadTest, TheNextStartClearsAwayADownloadThatWasCutOff)
{
    const auto scenario = Publish("7");
    StallHalfWay(scenario);

    StartAgain();
    EXPECT_FALSE(Files::DirectoryExists(Folder));
    EXPECT_EQ(Download(scenario), Result<>::Success());
}

TEST_F(ScenarioDownloadTest, WhereverAnUpdateIsCutOffTheScenarioIsWholeOrGone)
{
    const auto first = Publish("7", {{"a", "b"}, "guide"});
    // Takes a copy of the finished first version, from which each round below starts anew.
    Download(first);
    const auto oldMedia = MediaOf("7");
    const auto backup = Temp / "backup";
    std::filesystem::copy(Folder, backup, std::filesystem::copy_options::recursive);

    const auto second = Publish("7", {{"a", "c"}, "manual"});
    Update(second);
    const auto newMedia = MediaOf("7");

    // Once makes a single file operation fail, FromThenOn that one and all after it, as if the app
    // had died there.
    for (const auto mode : {Testing::FileFaults::Mode::Once, Testing::FileFaults::Mode::FromThenOn}) {
        // Lets the fault strike at the first operation, then the second, and so on. The loop ends
        // with the round in which the update needed fewer operations than that and no fault
        // struck.
        for (int operation = 1;; ++operation) {
            SCOPED_TRACE(operation);
            std::filesystem::remove_all(Folder);
            std::filesystem::copy(backup, Folder, std::filesystem::copy_options::recursive);

            Logs.Clear();
            Testing::FileFaults faults(operation, mode);
            const auto status = Update(second);
            // Must come before the restart, which would otherwise run into the faults as well.
            faults.Stop();
            StartAgain();

            const auto stored = Downloads->GetDownloadedScenarioId(Key);
            auto media = MediaOf("7");
            // An old file that could not be deleted may stay behind, so it is taken out of the
            // comparison.
            if (Logs.Contains("Failed to delete orphan"))
                media.erase("videob-normal.mp4");
            // The media must match the version the manifest names; with no version stored there
            // must be none at all.
            EXPECT_EQ(media, stored == second.Id ? newMedia : stored == first.Id ? oldMedia : Media());
            // A single failure has to be made good by the retries, so the new version must be
            // there in the end.
            if (status == DownloadStatus::Completed || mode == Testing::FileFaults::Mode::Once)
                EXPECT_EQ(stored, second.Id);
            if (!faults.HasStruck())
                break;
        }
    }
}

TEST_F(ScenarioDownloadTest, ADescriptionNeverLiesThereWithoutItsManifest)
{
    const auto scenario = Publish("7", {{"a"}});
    // Moves the point of failure one operation further each round until a download gets through.
    for (int operation = 1; !Downloads->IsDownloaded(Key); ++operation) {
        std::filesystem::remove_all(Folder);
        Testing::FileFaults faults(operation, Testing::FileFaults::Mode::FromThenOn);
        Download(scenario);
        faults.Stop();

        // A scenario without a manifest passes for a sideloaded one and escapes the check for
        // missing files, so a half-finished download would be kept as whole.
        ASSERT_TRUE(!Storage->ScenarioExists(Key) || Storage->LoadManifestSync(Key)) << operation;
        // Keeps the loop from running forever: a round without a fault must complete.
        ASSERT_TRUE(faults.HasStruck() || Downloads->IsDownloaded(Key));
    }
}

} // namespace
} // namespace ViviruZI::Platform
