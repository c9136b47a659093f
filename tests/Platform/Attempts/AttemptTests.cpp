#include "Core/Files/Files.h"
#include "Core/Json/Json.h"
#include "Core/Support/FileFaults.h"
#include "Platform/Attempts/AttemptQueue.h"
#include "Platform/Attempts/EventService.h"
#include "Platform/Internal/Storage/SealedFile.h"
#include "Platform/Support/PlatformFixture.h"
#include "Platform/Support/Runs.h"

#include <gmock/gmock.h>

namespace ViviruZI::Platform {
namespace {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using Testing::RunNamed;

class AttemptTest : public Testing::PlatformFixture {
protected:
    AttemptTest()
    {
        StartAgain();
        BecomeUser("1");
    }

    void StartAgain()
    {
        Restart();
        Events = std::make_shared<EventService>(Api, Tokens, Storage, Network, ThisDevice, Logger);
        Queue = std::make_shared<AttemptQueue>(Storage, Logger);
    }

    void BecomeUser(const std::string& userId, int accessSeconds = 3600, int refreshSeconds = 86400)
    {
        const auto pair = Admin(
            "tokens",
            fmt::format(
                R"({{"userId": "{}", "hardwareId": "test-device", "accessTokenSeconds": {}, "refreshTokenSeconds": {}}})",
                userId, accessSeconds, refreshSeconds));
        Tokens->SetTokens(pair["accessToken"].AsString(), pair["refreshToken"].AsString());
    }

    void Finish(const std::string& run) { Await(Events->SubmitOrQueueEventsAsync(RunNamed(run))); }

    void FinishOffline(const std::string& run)
    {
        SetOnline(false);
        Finish(run);
        SetOnline(true);
    }

    void Flush() { Await(Events->FlushPendingAttemptsAsync()); }

    /// "run by user" for everything that the platform has accepted.
    std::vector<std::string> Delivered() const
    {
        std::vector<std::string> runs;
        const auto attempts = JsonValue::Parse(Server.Get("attempts"));
        for (const auto& attempt : attempts.AsArray())
            runs.push_back(attempt["events"][0]["uuid"].ToText() + " by " + attempt["userId"].ToText());
        return runs;
    }

    std::vector<std::string> Queued()
    {
        std::vector<std::string> runs;
        for (const auto& attempt : Await(Queue->ListAsync()))
            runs.push_back(attempt.Events.at(0).Uuid);
        return runs;
    }

    static Subscription FailEvery(Files::Operation failing, int errorNumber)
    {
        return Files::Intercept(
            [=](Files::Operation operation, const auto&) { return operation == failing ? errorNumber : 0; });
    }

    const std::filesystem::path QueueFile = DataRoot / "PendingEvents/pending_attempts.json";
    std::shared_ptr<EventService> Events;
    std::shared_ptr<AttemptQueue> Queue;
};

TEST_F(AttemptTest, ARunIsDeliveredOnceEvenWithAFlushAlongside)
{
    const auto submission = Events->SubmitOrQueueEventsAsync(RunNamed("a"));
    Flush();
    Advance(60s);

    EXPECT_THAT(Delivered(), ElementsAre("a by 1"));
    EXPECT_FALSE(Files::Exists(QueueFile));
    EXPECT_THAT(Logs.Errors(), IsEmpty());
}

TEST_F(AttemptTest, RunsSurviveARestartAndGoOutAsWhoeverPlayedThem)
{
    FinishOffline("a");
    BecomeUser("2");
    FinishOffline("b");
    EXPECT_THAT(Files::ReadAll(QueueFile), Not(HasSubstr(Tokens->GetAccessToken())));

    StartAgain();
    BecomeUser("3");
    Flush();

    EXPECT_THAT(Delivered(), ElementsAre("a by 1", "b by 2"));
}

TEST_F(AttemptTest, AttemptsOfOneSessionShareOneRefreshAndLeaveTheSignInAlone)
{
    FinishOffline("a");
    FinishOffline("b");
    const auto signedIn = Tokens->GetAccessToken();
    EXPECT_EQ(Await(Events->DebugExpireQueuedAccessTokensAsync()), 2);
    EXPECT_TRUE(Await(Events->GetPendingAttemptsInfoAsync()).at(1).AccessTokenExpired);

    Flush();

    EXPECT_THAT(Operations(), ElementsAre("RefreshToken", "RecordAttempt", "RecordAttempt"));
    EXPECT_THAT(Delivered(), ElementsAre("a by 1", "b by 1"));
    EXPECT_TRUE(Logs.Contains("Refreshed credential adopted by 2 queued attempts sharing it"));
    EXPECT_EQ(Tokens->GetAccessToken(), signedIn);
}

TEST_F(AttemptTest, ARefusedTokenIsRefreshedAndTheRunSentOnceMore)
{
    Admin("tokens/revoke");
    Finish("a");

    EXPECT_THAT(Operations(), ElementsAre("RecordAttempt", "RefreshToken", "RecordAttempt"));
    EXPECT_THAT(Delivered(), ElementsAre("a by 1"));
}

TEST_F(AttemptTest, RetriesWithGrowingPausesAndReportsAStuckRunOnce)
{
    Admin("faults", R"({"operation": "RecordAttempt", "type": "status", "status": 503})");
    Finish("a");
    Settle();

    const auto retries = [&] { return Await(Events->GetPendingAttemptsInfoAsync()).at(0).RetryCount; };
    int rounds = 1;
    for (const auto pause : {5s, 10s, 20s, 40s, 80s, 160s, 300s, 300s}) {
        Advance(pause - 1ms);
        EXPECT_EQ(retries(), rounds);
        Advance(1ms);
        EXPECT_EQ(retries(), ++rounds);
        EXPECT_EQ(
            std::ranges::count_if(Logs.Errors(), testing::Matches(HasSubstr("reason=attempt-lost-not-delivering"))),
            rounds >= 4);
    }

    Server.Delete("faults");
    SetOnline(false);
    Advance(300s);
    SetOnline(true);
    Advance(30s);
    EXPECT_THAT(Delivered(), ElementsAre("a by 1"));
}

TEST_F(AttemptTest, ARunWhoseTokensHaveBothExpiredIsReportedAndKept)
{
    BecomeUser("1", -60, -60);
    Finish("a");
    Advance(5s);

    EXPECT_THAT(Logs.Errors(),
                Contains(HasSubstr("reason=attempt-lost-refresh-expired — a playthrough is not reaching")).Times(1));
    EXPECT_THAT(Requests("RecordAttempt"), IsEmpty());
    EXPECT_THAT(Queued(), ElementsAre("a"));
}

TEST_F(AttemptTest, ASendIsGivenUpAfterFifteenSeconds)
{
    Admin("faults", R"({"operation": "RecordAttempt", "type": "hang"})");
    Events->Dispose();
    const auto submission = Events->SubmitOrQueueEventsAsync(RunNamed("a"));
    Loop.Advance(14s);
    EXPECT_FALSE(submission.IsCompleted());

    Loop.Advance(1s);
    Await(submission);
    Settle();
    EXPECT_EQ(Await(Queue->ListAsync()).at(0).RetryCount, 0);
}

TEST_F(AttemptTest, OnlyAKnownAgeOfOverThirtyDaysDiscardsARun)
{
    const auto daysAgo = [](int days) { return DateTime::UtcNow() - std::chrono::days(days); };
    Files::Replace(DataRoot / "Cache/pending_attempts.json",
                   Json::Write(AttemptQueue::Attempts{{.CreatedAt = daysAgo(31), .Events = RunNamed("old")},
                                                      {.CreatedAt = daysAgo(29), .Events = RunNamed("recent")},
                                                      {.Events = RunNamed("undated")}}));
    Events->Dispose();
    Flush();

    EXPECT_THAT(Queued(), ElementsAre("recent", "undated"));
    EXPECT_THAT(Await(Queue->ListAsync()), Each(testing::Field(&PendingAttempt::Id, testing::SizeIs(36))));
    EXPECT_THAT(Logs.Errors(), Contains(HasSubstr("older than 30d — this playthrough is lost.")).Times(1));
}

TEST_F(AttemptTest, AFullDiskIsReportedAndKeepsNoRunFromBeingSent)
{
    FinishOffline("saved");
    Logs.Clear();
    const auto fullDisk = FailEvery(Files::Operation::Write, ENOSPC);

    FinishOffline("unsaved");
    Finish("online");
    EXPECT_THAT(Logs.Errors(), Contains(HasSubstr("Failed to queue attempt")).Times(2));
    EXPECT_FALSE(Logs.Contains("queued attempt ("));

    Advance(60s);
    EXPECT_THAT(Delivered(), ElementsAre("online by 1", "saved by 1", "unsaved by 1"));
}

TEST_F(AttemptTest, AQueueThatCannotBeReadIsNotOverwritten)
{
    FinishOffline("a");
    {
        const auto unreadable = FailEvery(Files::Operation::Read, EIO);
        FinishOffline("b");
    }
    FinishOffline("c");

    StartAgain();
    EXPECT_THAT(Queued(), ElementsAre("a", "b", "c"));
}

TEST_F(AttemptTest, AQueueThatCannotBeParsedIsSetAsideAndItsTokensStayOutOfTheLog)
{
    const auto token = Tokens->GetAccessToken();
    const std::string damaged[] = {"null", R"([{"accessToken": ")" + token, R"([{"refreshToken":"s3cret"} oops)",
                                   token.substr(5) + "\"}]"};
    for (const auto& text : damaged) {
        Files::Replace(QueueFile, text);
        FinishOffline("a");
        EXPECT_THAT(Queued(), ElementsAre("a"));
    }

    std::vector<std::string> setAside;
    for (const auto& file : Files::ListFiles(QueueFile.parent_path())) {
        if (file != QueueFile)
            setAside.push_back(Sealer->Unseal(Files::ReadAll(file)).value());
    }
    EXPECT_THAT(setAside, testing::UnorderedElementsAreArray(damaged));
    EXPECT_TRUE(Logs.Contains("CORRUPT (len=4); queue would reset. head='null'"));
    EXPECT_FALSE(Logs.Contains(token.substr(5, 10)) || Logs.Contains("s3cret"));
}

TEST_F(AttemptTest, WhicheverFileOperationFailsNoQueuedRunIsLost)
{
    for (const auto mode : {Testing::FileFaults::Mode::Once, Testing::FileFaults::Mode::FromThenOn}) {
        for (int operation = 1;; ++operation) {
            SCOPED_TRACE(operation);
            const auto name = [&](const char* run) {
                return fmt::format("{}-{}-{}", run, static_cast<int>(mode), operation);
            };
            BecomeUser("1", -60);
            FinishOffline(name("earlier"));
            BecomeUser("2");
            Logs.Clear();

            Testing::FileFaults faults(operation, mode);
            FinishOffline(name("later"));
            const bool wasQueued = Logs.Contains("queued attempt (");
            EXPECT_NE(wasQueued, Logs.Contains("Failed to queue attempt"));
            Flush();
            faults.Stop();

            StartAgain();
            Tokens->Clear();
            Flush();
            const auto delivered = Delivered();
            EXPECT_THAT(delivered, Contains(name("earlier") + " by 1"));
            if (wasQueued || mode == Testing::FileFaults::Mode::Once)
                EXPECT_THAT(delivered, Contains(name("later") + " by 2"));
            EXPECT_THAT(Queued(), IsEmpty());
            if (!faults.HasStruck())
                break;
        }
    }
}

TEST_F(AttemptTest, ImportsWithoutDuplicatesWhileARunIsBeingQueued)
{
    SetOnline(false);
    const AttemptQueue::Attempts converted{{.Events = RunNamed("old-1")}, {.Events = RunNamed("old-2")}};

    const auto queueing = Events->SubmitOrQueueEventsAsync(RunNamed("live"));
    EXPECT_EQ(Await(Queue->ImportAsync(converted)), 2);
    Await(Queue->SnapshotPendingWithIdsAsync({}));
    EXPECT_EQ(Await(Queue->ImportAsync(converted)), 0);

    EXPECT_THAT(Queued(), ElementsAre("live", "old-1", "old-2"));
}

TEST_F(AttemptTest, MergesAnotherQueueFileByIdAndDeletesItOnlyThen)
{
    const SealedFile other(FileSystem, Sealer, Logger, Temp / "internal/pending_attempts.json");
    Await(Queue->ImportAsync({{.Id = "1", .Events = RunNamed("a")}}));

    other.Write("[{");
    EXPECT_THROW(Await(Queue->MergeFileAsync(other)), JsonError);
    EXPECT_TRUE(other.Exists());

    other.Write(Json::Write(
        AttemptQueue::Attempts{{.Id = "1", .Events = RunNamed("copy")}, {.Id = "2", .Events = RunNamed("b")}}));
    {
        const auto fullDisk = FailEvery(Files::Operation::Write, ENOSPC);
        EXPECT_THROW(Await(Queue->MergeFileAsync(other)), FileError);
    }
    EXPECT_EQ(Await(Queue->MergeFileAsync(other)), 1);
    EXPECT_THAT(Queued(), ElementsAre("a", "b"));
    EXPECT_FALSE(other.Exists());
}

TEST_F(AttemptTest, ADirectSubmissionBypassesTheQueue)
{
    EXPECT_EQ(Await(Events->SubmitEventsAsync({})).Error, "Events list cannot be null or empty");
    EXPECT_TRUE(Await(Events->SubmitEventsAsync(RunNamed("a"))).IsSuccess);
    SetOnline(false);
    EXPECT_FALSE(Await(Events->SubmitEventsAsync(RunNamed("b"))).IsSuccess);

    EXPECT_THAT(Delivered(), ElementsAre("a by 1"));
    EXPECT_THAT(Queued(), IsEmpty());
}

} // namespace
} // namespace ViviruZI::Platform
