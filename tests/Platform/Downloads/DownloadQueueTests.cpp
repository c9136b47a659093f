/*
 * Drives the download queue with a downloader that moves no bytes, so a test decides when each
 * transfer ends and what lies on disk by then. A test enqueues scenarios, the service hands its
 * list of files to the fake, and EndTransfer writes those files and completes the task the service
 * awaits. State changes gather in the fixture's Changes, which TakeChanges turns into short lines
 * of text. Time moves through Advance, so limits such as 30 seconds offline can be met to the
 * second. Each new request overwrites the fake's file list, progress handler and outcome, so these
 * describe the latest one.
 */
#include "Core/Files/Files.h"
#include "Core/Json/EnumTable.h"
#include "Platform/Adapters/LocalFileSystemAdapter.h"
#include "Platform/Classroom/CohortService.h"
#include "Platform/Downloads/ScenarioStatusReporter.h"
#include "Platform/Support/ContentFixture.h"

#include <gmock/gmock.h>

namespace ViviruZI::Platform {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Holds each request until the test ends it.
struct ManualDownloader : IDownloader {
    // Fails at once and leaves no record, so a request for a single file would not show up in
    // Requested.
    Task<bool> DownloadFileAsync(std::string, std::filesystem::path, DownloadProgressHandler, CancellationToken,
                                 std::int64_t) override
    {
        return FromResult(false);
    }

    Task<bool> DownloadFilesAsync(std::string downloadId, std::vector<DownloadFile> files,
                                  DownloadProgressHandler progress, CancellationToken) override
    {
        Requested.push_back(downloadId);
        Wanted = std::move(files);
        Progress = std::move(progress);
        // Each request needs a fresh source: after EndTransfer the former one is completed, and a
        // retry that got its task would end at once with the old result.
        Outcome = {};
        return Outcome.GetTask();
    }

    void CancelDownload(const std::string&) override { Outcome.TrySetResult(false); }
    // The id is ignored; the answer is about the latest request.
    bool IsDownloading(const std::string&) const override { return !Outcome.IsCompleted(); }

    std::vector<std::string> Requested;
    std::vector<DownloadFile> Wanted;
    DownloadProgressHandler Progress;
    TaskCompletionSource<bool> Outcome;
};

class DownloadQueueTest : public Testing::ContentFixture {
protected:
    // Member initialisers run before this body, so A and B are already published when the services
    // are rebuilt around Transfers.
    DownloadQueueTest() { RestartServices(Transfers); }

    void Enqueue(const ScenarioData& scenario)
    {
        Downloads->EnqueueDownload(scenario, MediaSize::Normal);
        Settle();
    }

    // Gives each wanted file exactly its listed size, because the service looks at the disk itself
    // before it believes in a success. A failed transfer writes nothing. Settling lets the queue
    // start its next item, which replaces Wanted and Outcome, so a loop over EndTransfer ends one
    // transfer after another.
    void EndTransfer(bool succeeded)
    {
        for (const auto& file : Transfers->Wanted) {
            if (succeeded)
                Files::Replace(file.DestinationPath, std::string(file.ExpectedSize, '.'));
        }
        Transfers->Outcome.TrySetResult(succeeded);
        Settle();
    }

    /// The changes since the last call, but for those about progress.
    std::vector<std::string> TakeChanges()
    {
        std::vector<std::string> lines;
        for (const auto& change : std::exchange(Changes, {})) {
            // Progress events are left out so that the expected lists hold state changes alone. A
            // change reads "A Queued", or "A Failed: Download failed" when it carries an error.
            if (change.Status != DownloadStatus::Downloading)
                lines.push_back(fmt::format("{} {}{}{}", change.Key.Value, change.Status,
                                            change.Error.empty() ? "" : ": ", change.Error));
        }
        return lines;
    }

    std::shared_ptr<ManualDownloader> Transfers = std::make_shared<ManualDownloader>();
    const ScenarioData A = Publish("A");
    const ScenarioData B = Publish("B");
    const ScenarioKey KeyOfA{"A", false};
};

TEST_F(DownloadQueueTest, TriesThreeTimesAndLetsOthersGoInBetween)
{
    Enqueue(A);
    Enqueue(B);
    // A is still in the queue, so this adds nothing and the snapshot stays at two.
    Enqueue(A);
    EXPECT_EQ(Downloads->GetQueueSnapshot().size(), 2u);

    // The first failure puts A behind B, so the second outcome, a success, belongs to B. The last
    // two are A's second and third attempt, after which it fails for good: one try and two
    // retries.
    for (const bool succeeds : {false, true, false, false})
        EndTransfer(succeeds);

    EXPECT_THAT(Transfers->Requested, ElementsAre("A", "B", "A", "A"));
    EXPECT_THAT(TakeChanges(), ElementsAre("A Queued", "B Queued", "A Queued: Retrying (1/2)...", "B Completed",
                                           "A Queued: Retrying (2/2)...", "A Failed: Download failed"));
    EXPECT_THAT(Downloads->GetQueueSnapshot(), IsEmpty());
}

TEST_F(DownloadQueueTest, DoesNotTakeTheDownloadersWordForIt)
{
    Enqueue(A);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Taking the last element from an empty vector is undefined, so the test must stop here if
        // an attempt was never started.
        ASSERT_FALSE(Transfers->Wanted.empty());
        // The dropped file is not written by EndTransfer, yet the transfer is reported as a
        // success. The service must find the gap on disk and use up its three attempts.
        Transfers->Wanted.pop_back();
        EndTransfer(true);
    }
    EXPECT_EQ(TakeChanges().back(), "A Failed: Download incomplete: 1 files missing");
}

TEST_F(DownloadQueueTest, RefusesWhileOfflineOrShortOfSpace)
{
    // Reports whatever free space the test sets, while all other file access stays real.
    struct SmallDisk : LocalFileSystemAdapter {
        using LocalFileSystemAdapter::LocalFileSystemAdapter;
        std::int64_t GetAvailableFreeSpace(const Path&) const override { return Free; }
        std::int64_t Free = 1'700'000'000;
    };
    const auto disk = std::make_shared<SmallDisk>(DataRoot);
    Downloads = std::make_shared<DownloadService>(Transfers, Http, disk, Storage, Network, "", false, nullptr);
    // One billion bytes at Low quality, which is what MediaSize::Normal fetches. The free 1.7
    // billion would hold the files themselves, so the refusal comes from the reserve on top of
    // them.
    auto large = A;
    large.Sizes = {{EventQuality::Low, 1e9}};

    EXPECT_EQ(Await(Downloads->DownloadScenarioAsync(large, MediaSize::Normal)).Error, "Not enough storage space");
    EXPECT_TRUE(Logs.Contains("Insufficient storage for A: need ~1739 MB, free 1621 MB — not enqueuing"));
    // The need for a billion bytes is 1,824,288,000, or 1739 whole units of 1,048,576, as in the
    // log line above. One byte less is refused and the exact amount is enough. A negative figure
    // counts as enough, so a disk that reports -1 does not block downloads.
    for (const auto& [free, isEnough] : {std::pair(1'824'287'999, false), {1'824'288'000, true}, {-1, true}}) {
        disk->Free = free;
        EXPECT_EQ(Downloads->HasEnoughStorageForBytes(1'000'000'000), isEnough) << free;
    }

    SetOnline(false);
    EXPECT_EQ(Await(Downloads->DownloadScenarioAsync(A, MediaSize::Normal)).Error, "Cannot download while offline");
    EXPECT_THAT(Transfers->Requested, IsEmpty());
}

TEST_F(DownloadQueueTest, AWaitingItemIsCancelledThroughItsToken)
{
    Enqueue(A);
    CancellationTokenSource source;
    // A occupies the downloader, so B is still waiting and its token is the only thing the cancel
    // can reach.
    const auto waiting = Downloads->DownloadScenarioAsync(B, MediaSize::Normal, {}, source.Token());

    source.Cancel();
    Advance(1s);

    EXPECT_EQ(waiting.Get().Error, "Download cancelled");
    EXPECT_THAT(TakeChanges(), ElementsAre("A Queued", "B Queued", "B Cancelled"));
    // Cancelling B must not touch the transfer that is under way.
    EXPECT_TRUE(Transfers->IsDownloading("A"));
}

TEST_F(DownloadQueueTest, TheCleanUpOfACancelledDownloadSparesItsSuccessor)
{
    // The folder of a cancelled download is deleted half a second after the cancel. At 100ms the
    // successor is finished before that moment, at 1000ms it is still running when it comes;
    // neither may lose its files.
    for (const auto successorTakes : {100ms, 1000ms}) {
        // Clears what the round before stored, since otherwise A would already be complete.
        Await(Downloads->DeleteScenarioAsync(KeyOfA));
        Enqueue(A);
        Downloads->CancelDownload(KeyOfA);
        Settle();

        const auto successor = Downloads->DownloadScenarioAsync(A, MediaSize::Normal);
        Advance(successorTakes);
        EndTransfer(true);
        // Moves past the pending deletion in the short case too, so that the checks below see its
        // effect.
        Advance(1s);

        EXPECT_EQ(successor.Get(), Result<>::Success());
        EXPECT_TRUE(Downloads->IsDownloaded(KeyOfA));
    }
}

TEST_F(DownloadQueueTest, GivesUpAfterThirtySecondsOfflineAndKeepsCompleteFiles)
{
    Enqueue(A);
    // The first file gets its real content and counts as complete; the second has just a partial
    // file, which must be gone after the failure.
    Files::Replace(Transfers->Wanted[0].DestinationPath, BytesOf("a"));
    Files::Replace(Transfers->Wanted[1].DestinationPath.string() + ".temp", "half");
    SetOnline(false);
    // Progress that arrives while offline is not taken over, so the snapshot still shows 0.
    Transfers->Progress({.Progress = 0.5f});
    EXPECT_EQ(Downloads->GetQueueSnapshot().at(0).Progress, 0);

    Advance(29s);
    EXPECT_THAT(TakeChanges(), ElementsAre("A Queued"));
    Advance(1s);
    // The item fails directly, with no "Retrying" line before it, unlike a transfer that ends in
    // failure.
    EXPECT_THAT(TakeChanges(), ElementsAre("A Failed: Download did not recover after connection loss"));
    EXPECT_TRUE(Logs.Contains("Download interrupted (offline 30s): A"));
    EXPECT_THAT(MediaOf("A"), ElementsAre(testing::Key("videoa-normal.mp4")));
}

TEST_F(DownloadQueueTest, ExpectsProgressSoonAfterTheConnectionReturns)
{
    // Stays just inside both limits: 28 seconds offline is under 30, and 14 seconds online without
    // progress is under the 16 at which the download is given up.
    const auto loseConnection = [&] {
        SetOnline(false);
        Advance(28s);
        SetOnline(true);
        Advance(14s);
    };
    Enqueue(A);

    loseConnection();
    // Progress ends the wait for recovery, so the quiet minute that follows does no harm and the
    // second loss is measured from its own start.
    Transfers->Progress({.Progress = 0.1f});
    Advance(60s);
    loseConnection();
    EXPECT_THAT(TakeChanges(), ElementsAre("A Queued"));

    // 14 and 2 seconds make 16 since the second reconnect, with no progress in between.
    Advance(2s);
    EXPECT_TRUE(Logs.Contains("Download interrupted (no recovery 16s after reconnect): A"));
    EXPECT_THAT(Downloads->GetQueueSnapshot(), IsEmpty());
}

TEST_F(DownloadQueueTest, FetchesTheSpeechModelOfAScenarioWithVoiceAndShrugsOffAHandlerThatThrows)
{
    struct Models : IVoiceModelStore {
        MOCK_METHOD(Task<>, EnsureModelAsync, (std::string, CancellationToken), (override));
        MOCK_METHOD(bool, IsModelPresent, (const std::string&), (const, override));
        MOCK_METHOD(std::optional<std::filesystem::path>, GetModelPath, (const std::string&), (const, override));
        MOCK_METHOD(bool, AnyModelsPresent, (), (const, override));
        MOCK_METHOD(void, DeleteModel, (const std::string&), (override));
        MOCK_METHOD(void, DeleteAllModels, (), (override));
    };
    const auto models = std::make_shared<Models>();
    // An expectation without a count means exactly one call. A has no voice, so a request for its
    // model as well would fail the test.
    EXPECT_CALL(*models, EnsureModelAsync("nl", testing::_));
    RestartServices(Transfers, models);
    // Subscribes after the restart, because RestartServices replaces Downloads. Both downloads
    // must run on although this handler throws at each change.
    const auto faulty =
        Downloads->OnDownloadStateChanged.Subscribe([](const auto&) { throw std::runtime_error("oops"); });

    for (auto [scenario, voice] : {std::pair(A, false), {B, true}}) {
        scenario.Locale = "nl";
        scenario.VoiceEnabled = voice;
        Enqueue(scenario);
        EndTransfer(true);
    }
    EXPECT_TRUE(Logs.Contains("Exception in OnDownloadStateChanged handler: oops"));
}

TEST_F(DownloadQueueTest, TheRepairLeavesARunningDownloadAlone)
{
    Enqueue(A);
    Files::Replace(Transfers->Wanted[0].DestinationPath.string() + ".temp", "half");

    // The same two calls remove an interrupted download and its partial files when no transfer is
    // running, as after a restart. Here the one partial file must survive.
    Await(Downloads->ReconcileInterruptedDownloadsAsync());
    Await(Downloads->CleanupTempFilesAsync());

    EXPECT_EQ(MediaOf("A").size(), 1u);
}

TEST_F(DownloadQueueTest, TheTrainerSeesHowEveryScenarioStands)
{
    const auto reporter =
        std::make_shared<ScenarioStatusReporter>(Devices, std::make_shared<CohortService>(Api), Content, Downloads);
    // Turns each report sent to the server into one line and then clears the server's record, so
    // that every call covers the time since the last.
    const auto takeReports = [&] {
        std::vector<std::string> reports;
        for (const auto& request : Requests("UpdateStateDevice")) {
            auto& report = reports.emplace_back();
            for (const auto& entry : request["variables"]["deviceState"].AsArray())
                report += fmt::format("{} {} {:.1f};", entry["ScenarioTitle"].ToText(), entry["DownloadState"].ToText(),
                                      entry["DownloadProgress"].AsDouble());
        }
        Server.Delete("requests");
        return reports;
    };
    reporter->Start();
    Await(Content->GetScenariosAsync());
    Await(Content->ValidateCacheAsync());
    Advance(10s);
    // The device is not registered yet, so nothing may be sent.
    EXPECT_THAT(takeReports(), IsEmpty());

    Admin("devices", R"({"hardwareId": "test-device", "registration": "REGISTERED_TRAINEE"})");
    Admin("devices/test-device/cohort", R"({"uuid": "class", "name": "Class"})");
    Devices->StartPolling(Await(Auth->LoadCurrentDeviceAsync()).Value);
    Enqueue(A);
    Enqueue(B);
    Transfers->Progress({.Progress = 0.4f});
    Advance(10s);
    // B is still queued, which the trainer sees as Downloading with no progress.
    EXPECT_THAT(takeReports(), ElementsAre("Scenario A Downloading 0.4;Scenario B Downloading 0.0;"));

    // The first outcome completes A, the other three use up B's attempts. The two retries leave
    // the state as it was, so four outcomes give two reports.
    for (const bool succeeds : {true, false, false, false})
        EndTransfer(succeeds);
    EXPECT_THAT(takeReports(), ElementsAre("Scenario A Downloaded 1.0;Scenario B Downloading 0.0;",
                                           "Scenario A Downloaded 1.0;Scenario B Failed 0.0;"));

    Await(Downloads->DeleteScenarioAsync({"B", false}));
    Settle();
    // Stopping comes after the deletion is reported; the ten seconds that follow must add no
    // further report.
    reporter->Stop();
    Advance(10s);
    EXPECT_THAT(takeReports(), ElementsAre("Scenario A Downloaded 1.0;Scenario B NotDownloaded 0.0;"));
}

} // namespace
} // namespace ViviruZI::Platform
