/*
 * Runs the downloader against a scripted Android bridge, with no network and no real waiting. A
 * test starts a request under the id "42", sets the answer for a file by its name and then
 * advances the loop, so that the downloader's next polls see that answer. What came of it is read
 * from three places: the last progress report, the bridge's lists of started and cancelled
 * transfers, and the captured log. An answer stays in force until it is replaced, so the length of
 * each advance decides how many polls see it.
 */
#include "BackgroundDownloader/Downloader.h"

#include "BackgroundDownloader/Android/DownloaderHelperAndroid.h"
#include "Core/Support/LogCapture.h"
#include "Core/Support/TestLoop.h"

#include <gmock/gmock.h>

namespace ViviruZI::BackgroundDownloader {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Answers for each file what the test last said, and no progress until then.
struct ScriptedAndroid : IAndroidDownloader {
    // The id handed out is the transfer's index in `Started`, so a file that is started again gets
    // a new id while its name appears a second time. The name is what follows the last slash of
    // the URL.
    std::int64_t StartDownload(const std::string& url, const std::string& destination, const std::string&,
                               bool) override
    {
        Started.push_back(url.substr(url.rfind('/') + 1));
        EXPECT_EQ(destination, "file:///media/" + Started.back() + ".temp");
        return std::ssize(Started) - 1;
    }

    // Answers hang on the file's name and not on the transfer, so a retry meets the same answer as
    // the attempt before it. `try_emplace` leaves an answer that is already set as it is.
    std::int32_t GetDownloadProgress(std::int64_t id) override
    {
        if (IsBroken)
            throw std::runtime_error("the bridge is down");
        return Answers.try_emplace(Started[id], TransferCode::NoProgressYet).first->second;
    }

    void CancelDownload(std::int64_t id) override { Cancelled.push_back(Started[id]); }

    std::map<std::string, int> Answers;
    std::vector<std::string> Started;
    std::vector<std::string> Cancelled;
    bool IsBroken = false;
};

class DownloaderTest : public testing::Test {
protected:
    // The map hands over the files in the order of their names, whatever order the test wrote them
    // in; the expected lists of started and cancelled files follow from that.
    Task<bool> Start(const std::map<std::string, std::int64_t>& sizes, CancellationToken token = {})
    {
        std::vector<DownloadFile> files;
        for (const auto& [name, size] : sizes)
            files.push_back({"https://cdn.example/" + name, "/media/" + name, size});
        return Subject->DownloadFilesAsync("42", files, [this](const auto& report) { Report = report; }, token);
    }

    // The answer is set before the time moves, so the polls within `duration` already see it.
    void Answer(const std::string& name, int answer, Duration duration = 200ms)
    {
        Android->Answers[name] = answer;
        Loop.Advance(duration);
    }

    // Members are destroyed in reverse order, so the log capture and the loop outlive the
    // downloader that uses them.
    Testing::LogCapture Logs;
    Testing::TestLoop Loop;
    std::shared_ptr<ScriptedAndroid> Android = std::make_shared<ScriptedAndroid>();
    std::shared_ptr<Downloader> Subject =
        std::make_shared<Downloader>(std::make_shared<DownloaderHelperAndroid>(Android));
    DownloadProgress Report;
};

TEST_F(DownloaderTest, WeighsProgressBySize)
{
    const auto request = Start({{"a", 3000}, {"b", 1000}});
    Loop.Advance(200ms);
    EXPECT_EQ(Report, (DownloadProgress{"42", 0, DownloadStatus::Pending, 0, 4000}));

    // Half of 3000 bytes is 1500, and 1500 / 4000 = 0.375; a plain mean over the two files would
    // give 0.25.
    Answer("a", 50, 400ms);
    EXPECT_EQ(Report, (DownloadProgress{"42", 0.375f, DownloadStatus::Downloading, 1500, 4000}));
    EXPECT_TRUE(Subject->IsDownloading("42"));

    Answer("a", 100);
    Answer("b", 100);
    EXPECT_TRUE(request.Get());
    EXPECT_EQ(Report, (DownloadProgress{"42", 1, DownloadStatus::Completed, 4000, 4000}));
    EXPECT_FALSE(Subject->IsDownloading("42"));
}

TEST_F(DownloaderTest, IsNotCompleteWhileATinyFileRunsOrHasFailed)
{
    // The video is all but 10 of 1,000,000,010 bytes, a share that rounds to 1 as a float.
    // Completion therefore has to be judged by the files and not by the progress.
    const auto request = Start({{"subtitle", 10}, {"video", 1'000'000'000}});
    Answer("video", 100, 1s);
    EXPECT_FALSE(request.IsCompleted());

    Answer("subtitle", TransferCode::Failed, 1s);
    EXPECT_FALSE(request.Get());
    EXPECT_THAT(Logs.Errors(),
                ElementsAre(HasSubstr("Download failed (reason=download-Failed) id=42. active=[none] "
                                      "completed=1 downloading=0 waiting=0 failed=1 created=0 total=2")));
}

TEST_F(DownloaderTest, SurvivesThreeFailuresOfAFile)
{
    // Three failures fit into the 600 ms, each followed by a new start: 1 + 3 = 4 transfers. A
    // fourth failure would end the request, as the next test shows with 800 ms.
    const auto request = Start({{"a", 10}});
    Answer("a", TransferCode::Failed, 600ms);
    Answer("a", 100);

    EXPECT_TRUE(request.Get());
    EXPECT_EQ(Android->Started.size(), 4u);
}

TEST_F(DownloaderTest, AFailedRequestStopsItsOtherTransfersButKeepsCompleteFiles)
{
    const auto request = Start({{"broken", 10}, {"done", 10}, {"running", 10}});
    Android->Answers = {{"done", 100}, {"running", 20}};
    Answer("broken", TransferCode::Failed, 800ms);

    EXPECT_FALSE(request.Get());
    // The broken file is cancelled once for each of its four attempts and the running one once,
    // when the request gives up. The complete file is not among them.
    EXPECT_THAT(Android->Cancelled, ElementsAre("broken", "broken", "broken", "broken", "running"));
}

TEST_F(DownloaderTest, StartsAForgottenTransferAgainAfterTenSecondsInARow)
{
    // One known answer between two spells of unknown ids starts the count afresh: 9.8 s and 10 s
    // add up to 19.8 s without a restart. The limit has to be passed within one spell, which the
    // last 200 ms do.
    const auto request = Start({{"a", 10}});
    Answer("a", TransferCode::UnknownId, 9800ms);
    Answer("a", 10);
    Answer("a", TransferCode::UnknownId, 10s);
    EXPECT_THAT(Android->Started, ElementsAre("a"));

    Loop.Advance(200ms);
    EXPECT_THAT(Android->Started, ElementsAre("a", "a"));
}

TEST_F(DownloaderTest, ReportsEachStallOnceAndAbortsAfterTwoMinutes)
{
    // The first 100 s hold four spans of 25 s but give one message. The move from 10 to 20 counts
    // as progress, so it allows a second message and restarts the two minutes; the abort falls
    // just after the 120 s, within the last 200 ms.
    const auto request = Start({{"a", 10}});
    Answer("a", 10, 100s);
    Answer("a", 20, 120s);
    EXPECT_FALSE(request.IsCompleted());

    Loop.Advance(200ms);
    EXPECT_FALSE(request.Get());
    EXPECT_THAT(
        Logs.Errors(),
        ElementsAre(HasSubstr("stalled 25s with no progress (not yet aborted). active=[a host=cdn.example prog=0.10]"),
                    HasSubstr("stalled 25s"), HasSubstr("aborted after 120s")));
    EXPECT_THAT(Android->Cancelled, ElementsAre("a"));
    EXPECT_FALSE(Subject->IsDownloading("42"));
}

TEST_F(DownloaderTest, IsCancelledAtOnceByTokenOrById)
{
    CancellationTokenSource source;
    const auto byToken = Start({{"a", 10}}, source.Token());
    source.Cancel();
    // A cancelled request ends with false and not with an exception, and it logs no error. The id
    // is free again right away, since the next request uses it too.
    EXPECT_FALSE(Loop.Await(byToken));

    const auto byId = Start({{"b", 10}});
    Subject->CancelDownload("42");
    EXPECT_FALSE(Loop.Await(byId));

    EXPECT_THAT(Android->Cancelled, ElementsAre("a", "b"));
    EXPECT_THAT(Logs.Errors(), IsEmpty());
}

TEST_F(DownloaderTest, OutlastsAHelperThatThrows)
{
    const auto request = Start({{"a", 10}});
    Android->IsBroken = true;
    // The answer of 100 is hidden while the bridge throws, so the first poll after the repair
    // completes the file. Several polls fail within the second, yet one warning is expected.
    Answer("a", 100, 1s);
    Android->IsBroken = false;
    Loop.Advance(200ms);

    EXPECT_TRUE(request.Get());
    EXPECT_THAT(Logs.Warnings(), ElementsAre(HasSubstr("threw for a, keeping the previous state: the bridge is down")));
}

TEST_F(DownloaderTest, RefusesWhatIsNoWebAddressBeforeAnyFileStarts)
{
    for (const char* url : {"file:///etc/passwd", "ftp://cdn.example/b", "/media/b", "cdn.example/b", ""}) {
        // The good address comes first in the list, so all addresses must be checked before the
        // first transfer starts. The refusal has to arrive through the task: the call itself
        // stands outside `EXPECT_THROW`, and an exception from it would fail the test.
        const auto request =
            Subject->DownloadFilesAsync("42", {{"https://cdn.example/a", "/media/a", 1}, {url, "/media/b", 1}}, {}, {});
        EXPECT_THROW(request.Get(), std::invalid_argument) << url;
    }
    EXPECT_THAT(Android->Started, IsEmpty());
}

} // namespace
} // namespace ViviruZI::BackgroundDownloader
