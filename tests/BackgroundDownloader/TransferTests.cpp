/*
 * Moves real bytes from the local platform into a temporary media folder, and does so once with
 * the downloader's own helper and once with the Android helper over a simulated system downloader.
 * Each test puts content into the served folder, may post a fault that the server plays for a
 * named file, and then drives the loop in steps of 50 ms. The outcome is judged by what lies in
 * the media folder, by the result of the request and by the log.
 */
#include "BackgroundDownloader/Android/DownloaderHelperAndroid.h"
#include "BackgroundDownloader/Android/SimulatedAndroidDownloader.h"
#include "BackgroundDownloader/Downloader.h"
#include "Core/Files/Files.h"
#include "Core/Support/LocalPlatform.h"
#include "Core/Support/LogCapture.h"
#include "Core/Support/TempDirectory.h"
#include "Core/Support/TestLoop.h"

#include <gmock/gmock.h>

namespace ViviruZI::BackgroundDownloader {
namespace {

using testing::IsEmpty;

enum class Helper { InProcess, SimulatedAndroid };

/// Real transfers from the local platform, through either helper.
class TransferTest : public testing::TestWithParam<Helper> {
protected:
    static constexpr auto Step = 50ms;

    // The name at the end makes each body different, so a file stored under another's name is
    // noticed. It also makes the true size 100,000 plus the length of the name, 100,001 for "a",
    // so the default listed size in `Start` is slightly too small and must not make a transfer
    // fail.
    static std::string BytesOf(const std::string& name) { return std::string(100'000, '.') + name; }

    // A `listedSize` of 0 stands for a size that is not known beforehand.
    Task<bool> Start(const std::vector<std::string>& names, std::int64_t listedSize = 100'000)
    {
        std::vector<DownloadFile> files;
        for (const auto& name : names) {
            Content.Write("hall/" + name, BytesOf(name));
            files.push_back({Server.MediaUrl("hall/") + name, Media / name, listedSize});
        }
        return Subject->DownloadFilesAsync("42", files, [this](const auto& report) { Report = report; }, {});
    }

    Testing::TempDirectory Content;
    Testing::TempDirectory Media;
    // Needs the path of `Content`, which therefore has to be declared before it; likewise
    // `Android` comes before `Subject`.
    Testing::LocalPlatform Server{Content.Path()};
    Testing::LogCapture Logs;
    Testing::TestLoop Loop;
    std::shared_ptr<SimulatedAndroidDownloader> Android = std::make_shared<SimulatedAndroidDownloader>();
    std::shared_ptr<Downloader> Subject =
        GetParam() == Helper::InProcess
            ? std::make_shared<Downloader>()
            : std::make_shared<Downloader>(std::make_shared<DownloaderHelperAndroid>(Android));
    DownloadProgress Report;
};

TEST_P(TransferTest, FetchesFilesOfUnknownSizeOverWhatWasThere)
{
    const std::vector<std::string> names{"a", "b", "c", "d", "e", "with blank"};
    // An older file at the destination and a leftover temporary file must both give way. The fault
    // cuts off one GET of "c", so that file arrives by a second attempt, and the blank in the last
    // name goes into the URL unescaped.
    Media.Write("a", "older");
    Media.Write("b.temp", "left over");
    Server.Post("faults", R"({"file": "c", "method": "GET", "type": "truncate", "count": 1})");

    ASSERT_TRUE(Loop.Await(Start(names, 0), Step));

    std::int64_t total = 0;
    for (const auto& name : names) {
        EXPECT_TRUE(Files::ReadAll(Media / name) == BytesOf(name)) << name;
        total += std::ssize(BytesOf(name));
    }
    // One file for each name means that no temporary file is left behind.
    EXPECT_EQ(Files::ListFiles(Media.Path()).size(), names.size());
    // The files were listed with size 0, yet the report ends with the true total: 5 × 100,001 +
    // 100,010 = 600,015 bytes.
    EXPECT_EQ(Report.TotalBytes, total);
}

TEST_P(TransferTest, KeepsNothingOfAnAnswerThatIsNotTheFile)
{
    // Each entry is a piece of JSON put in after "type"; the first one closes the type's value and
    // adds a status and a body of its own.
    for (const char* fault :
         {R"("status", "status": 404, "body": "<html>")", R"("truncate")", R"("empty")", R"("drop")"}) {
        // These faults carry no count and outlast the retries, so the one from the round before is
        // removed first. The log is cleared for the same reason: the message must come from this
        // round.
        Server.Delete("faults");
        Server.Post("faults", fmt::format(R"({{"file": "a", "type": {}}})", fault));
        Logs.Clear();

        EXPECT_FALSE(Loop.Await(Start({"a"}), Step)) << fault;
        EXPECT_THAT(Files::ListFiles(Media.Path()), IsEmpty()) << fault;
        EXPECT_TRUE(Logs.Contains("reason=download-Failed")) << fault;
    }
}

TEST_P(TransferTest, KeepsAnEmptyFileThatMayBeEmpty)
{
    if (GetParam() == Helper::SimulatedAndroid)
        GTEST_SKIP() << "the system's download manager has no such flag";
    // The served file has content, so it is the fault that empties the answer. Without
    // `MayBeEmpty` an empty answer fails the request, as the test above shows; here it is kept and
    // noted in the log, and the second file still arrives.
    Content.Write("hall/a.srt", "1\n");
    Content.Write("hall/b", BytesOf("b"));
    Server.Post("faults", R"({"file": "a.srt", "type": "empty"})");
    const std::vector<DownloadFile> files{
        {.Url = Server.MediaUrl("hall/a.srt"), .DestinationPath = Media / "a.srt", .MayBeEmpty = true},
        {Server.MediaUrl("hall/b"), Media / "b"}};

    EXPECT_TRUE(Loop.Await(Subject->DownloadFilesAsync("42", files, {}, {}), Step));
    EXPECT_EQ(Files::Size(Media / "a.srt"), 0);
    EXPECT_TRUE(Files::ReadAll(Media / "b") == BytesOf("b"));
    EXPECT_TRUE(Logs.Contains("a.srt arrived empty")) << Logs.Text();
}

TEST_P(TransferTest, FollowsARedirectOfAScenariosMedia)
{
    Content.Write("hall/a", BytesOf("a"));
    Content.Write("hall/moved", BytesOf("moved"));
    Server.Post("faults", fmt::format(R"({{"file": "a", "method": "GET", "type": "redirect", "location": "{}"}})",
                                      Server.MediaUrl("hall/moved")));
    const std::vector<DownloadFile> files{
        {.Url = Server.MediaUrl("hall/a"), .DestinationPath = Media / "a", .FollowRedirects = true}};

    EXPECT_TRUE(Loop.Await(Subject->DownloadFilesAsync("42", files, {}, {}), Step));
    // The bytes are those of the target, stored under the name that was asked for.
    EXPECT_TRUE(Files::ReadAll(Media / "a") == BytesOf("moved"));
}

TEST_P(TransferTest, ACancelledTransferLeavesNoFileAndNoComplaint)
{
    // With a count of 1 the stall hits the first request alone, so the successor for the same file
    // can finish.
    Server.Post("faults", R"({"file": "a", "type": "stall", "count": 1})");
    const auto request = Start({"a"});
    Loop.RunUntil([&] { return Report.Progress > 0.4f; }, Step);
    EXPECT_THAT(Files::ListFiles(Media.Path()), testing::ElementsAre(Media / "a.temp"));

    Subject->CancelDownload("42");
    // No loop step lies between the cancellation and this check, so the temporary file has to be
    // gone when `CancelDownload` returns.
    EXPECT_THAT(Files::ListFiles(Media.Path()), IsEmpty());

    // The successor starts before the cancelled transfer has wound down, on the same paths.
    EXPECT_TRUE(Loop.Await(Start({"a"}), Step));
    EXPECT_FALSE(request.Get());
    EXPECT_TRUE(Files::ReadAll(Media / "a") == BytesOf("a"));
    EXPECT_THAT(Logs.Warnings(), IsEmpty());
    EXPECT_THAT(Logs.Errors(), IsEmpty());
}

TEST_P(TransferTest, ASizeThatArrivesAfterACancellationStartsNothing)
{
    // With no size listed, the request is cancelled while its size is still to be found out.
    // Waiting for "b" under the same id gives the late answer time to arrive, and "a" must still
    // not appear.
    const auto request = Start({"a"}, 0);
    Subject->CancelDownload("42");

    EXPECT_TRUE(Loop.Await(Start({"b"}, 0), Step));
    EXPECT_THAT(Files::ListFiles(Media.Path()), testing::ElementsAre(Media / "b"));
}

TEST_P(TransferTest, RunsFourTransfersAtATime)
{
    Server.Post("faults", R"({"file": "*", "type": "stall"})");
    const auto request = Start({"a", "b", "c", "d", "e", "f"});
    // Four of six files at half their bytes make 2 / 6 = 0.333, just above the limit, while three
    // would make 0.25. The further second gives a fifth transfer time to show itself if one were
    // let in.
    Loop.RunUntil([&] { return Report.Progress > 0.32f; }, Step);
    Loop.Advance(1s);

    EXPECT_EQ(Files::ListFiles(Media.Path()).size(), 4u);
    Subject->CancelDownload("42");
}

INSTANTIATE_TEST_SUITE_P(Helpers, TransferTest, testing::Values(Helper::InProcess, Helper::SimulatedAndroid));

} // namespace
} // namespace ViviruZI::BackgroundDownloader
