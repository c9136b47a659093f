/*
 * Drives the delivery of finished runs and role-play ends from the call that submits them, through
 * the sealed queue file, to a local server. The constructor of `AttemptTest` builds the services
 * and gives a user tokens; `Finish` submits a run, `FinishOffline` leaves one in the queue, and
 * `Flush` sends what is queued. Tests look at both ends: `Delivered` asks the server and `Queued`
 * reads the queue. `StartAgain` builds the services anew on the same files, so that what was not
 * saved is gone. Server faults last until they are deleted or their count is used up, file faults
 * until their object stops or goes.
 */
#include "Core/Crypto/FileKeyStore.h"
#include "Core/Crypto/SecureRandom.h"
#include "Core/Files/Files.h"
#include "Core/Json/Json.h"
#include "Core/Support/FileFaults.h"
#include "Core/Support/SealedOffset.h"
#include "Platform/Adapters/LocalFileSystemAdapter.h"
#include "Platform/Attempts/AttemptQueue.h"
#include "Platform/Attempts/AttemptSender.h"
#include "Platform/Attempts/EventService.h"
#include "Platform/Internal/Storage/SealedFile.h"
#include "Platform/Roleplay/RoleplayService.h"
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

// Has to give the queue's content byte for byte as the queue itself writes it: tests search this
// text for positions and use them to cut the sealed file.
std::string Dump(const JsonArray& runs)
{
    return JsonValue(runs).Dump(JsonFormat::Indented);
}

/// Files whose writes in the background wait until the test lets each of them go.
class HeldWrites : public LocalFileSystemAdapter {
public:
    using LocalFileSystemAdapter::LocalFileSystemAdapter;

    Task<void> WriteTextAsync(Path path, std::string content, CancellationToken token) override
    {
        // Each call adds a gate of its own and returns a task that waits there, so a test can see
        // a save that has begun but not ended. The task is taken at once, because a later call may
        // move the vector's elements.
        Held.emplace_back();
        return WriteWhenLetGo(Held.back().GetTask(), _files, std::move(path), std::move(content), token);
    }

    /// The next write goes ahead.
    void LetOneGo() { Held.at(_letGo++).TrySetResult(); }

    // One gate for each write that has begun, opened ones included, so its size tells how many
    // there have been.
    std::vector<TaskCompletionSource<>> Held;

private:
    // Static, with its arguments by value, because the coroutine outlives the call that starts it.
    // Its own shared pointer keeps the files alive even when the `HeldWrites` object is gone
    // before the gate opens.
    static Task<> WriteWhenLetGo(Task<> gate, std::shared_ptr<IFileSystem> files, Path path, std::string content,
                                 CancellationToken token)
    {
        co_await gate;
        co_await files->WriteTextAsync(std::move(path), std::move(content), token);
    }

    // Does the real writing. The base class is constructed before this member, so the path is
    // already set here.
    std::shared_ptr<IFileSystem> _files = std::make_shared<LocalFileSystemAdapter>(GetPersistentDataPath());
    // The index of the next gate to open. `LetOneGo` throws when no further write has begun, since
    // `at` checks the range.
    size_t _letGo = 0;
};

// Bases are constructed in the order in which they are listed, and `PlatformFixture` is given
// `Folder.Path()`, so `RoleplayContent` has to stay first.
class AttemptTest : protected Testing::RoleplayContent, public Testing::PlatformFixture {
protected:
    AttemptTest() : PlatformFixture(Folder.Path())
    {
        StartAgain();
        BecomeUser("1");
    }

    // `Restart` comes first, because the service and the queue are built from the objects that it
    // renews. `Queue` is the tests' own object on the same `Storage`: it shows what has been
    // stored, not what `Events` still holds in memory.
    void StartAgain()
    {
        Restart();
        Events = std::make_shared<EventService>(Api, Tokens, Storage, Network, ThisDevice);
        Queue = std::make_shared<AttemptQueue>(Storage);
    }

    // Lets the server issue a pair of tokens with the given lifetimes. A negative lifetime gives a
    // token that has already expired: -60 is a minute ago. Runs already in the queue keep the
    // tokens that they were queued with.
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

    // The run is in the queue before the network returns, so it waits there for a flush or a
    // retry.
    void FinishOffline(const std::string& run)
    {
        SetOnline(false);
        Finish(run);
        SetOnline(true);
    }

    // Returns when the flush is over, which does not mean that the queue is empty: a run that was
    // refused or still waits for its answer stays in it.
    void Flush() { Await(Events->FlushPendingAttemptsAsync()); }

    /// A role-play attempt that the signed-in user began, and whose end is told while offline.
    std::string EndRoleplayOffline()
    {
        // The start needs the server, which gives the attempt its id; the network goes off only
        // after that.
        const auto start = Await(std::make_shared<RoleplayService>(Api)->StartAttemptAsync("5", ""));
        SetOnline(false);
        Await(Events->SubmitOrQueueRoleplayEndAsync(start.Value.AttemptId(), RoleplayEndReason::SilenceTimeout));
        SetOnline(true);
        return start.Value.AttemptId();
    }

    /// The end reason that the platform holds for a role-play attempt.
    std::string EndReasonOf(const std::string& attemptId) const
    {
        const auto attempts = JsonValue::Parse(Server.Get("roleplay-attempts"));
        for (const auto& attempt : attempts.AsArray())
            if (attempt["id"].ToText() == attemptId)
                return attempt["endReason"].ToText();
        return "(no such attempt)";
    }

    /// "run by user" for everything that the platform has accepted.
    std::vector<std::string> Delivered() const
    {
        // Keeps the server's order and its repeats, so that a comparison with `ElementsAre` also
        // fails when a run has arrived twice.
        std::vector<std::string> runs;
        const auto attempts = JsonValue::Parse(Server.Get("attempts"));
        for (const auto& attempt : attempts.AsArray())
            runs.push_back(attempt["events"][0]["uuid"].ToText() + " by " + attempt["userId"].ToText());
        return runs;
    }

    std::vector<std::string> Queued()
    {
        // A run is recognized by the uuid of its first event, as in `Delivered`. An entry without
        // events would throw here.
        std::vector<std::string> runs;
        for (const auto& attempt : Await(Queue->ListAsync()))
            runs.push_back(attempt.Events.at(0).Uuid);
        return runs;
    }

    // The fault lasts as long as the returned subscription is kept, so callers hold it in a
    // variable, often in a block of its own. An error number of 0 lets the operation go ahead.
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
    // Not awaited, so that the flush finds the run while its first submission is still on its way.
    const auto submission = Events->SubmitOrQueueEventsAsync(RunNamed("a"));
    Flush();
    // Gives the service's own retries time to send the run a second time, if anything of it were
    // left in the queue.
    Advance(60s);

    EXPECT_THAT(Delivered(), ElementsAre("a by 1"));
    EXPECT_FALSE(Files::Exists(QueueFile));
    EXPECT_THAT(Logs.Errors(), IsEmpty());
}

TEST_F(AttemptTest, AFlushAskedForWhileOneRunsEndsWithThatOne)
{
    FinishOffline("a");
    // A disposed service still flushes when asked, which the calls below count on.
    Events->Dispose();
    // The server holds the request without an answer, which keeps the first flush under way while
    // the others are asked for.
    Admin("faults", R"({"operation": "RecordAttempt", "type": "hang"})");
    const auto first = Events->FlushPendingAttemptsAsync();
    Loop.RunUntil([&] { return Requests("RecordAttempt").size() == 1; });

    const auto second = Events->FlushPendingAttemptsAsync();
    CancellationTokenSource closed;
    // Cancelling ends this caller's wait and nothing else: its task completes without throwing,
    // while the second caller still waits for the flush that is running.
    const auto givenUp = Events->FlushPendingAttemptsAsync(closed.Token());
    closed.Cancel();
    Await(givenUp);
    EXPECT_FALSE(second.IsCompleted());

    Server.Delete("faults");
    Await(second);
    EXPECT_THAT(Delivered(), ElementsAre("a by 1"));
    EXPECT_THAT(Queued(), IsEmpty());
    Await(first);
    // A single request for three calls shows that the later ones joined the first flush and did
    // not begin their own.
    EXPECT_EQ(Requests("RecordAttempt").size(), 1u);
}

TEST_F(AttemptTest, TheEndOfARoleplayIsInTheFileWhenItsCallReturnsAndStaysThereThroughASaveOnItsWay)
{
    const auto attemptId = Await(std::make_shared<RoleplayService>(Api)->StartAttemptAsync("5", "")).Value.AttemptId();
    const auto files = std::make_shared<HeldWrites>(DataRoot);
    // The service is rebuilt by hand on storage that writes through the held files. Calling
    // `StartAgain` here would replace it with an ordinary one.
    Storage = std::make_shared<StorageService>(files, DataRoot, Sealer);
    Events = std::make_shared<EventService>(Api, Tokens, Storage, Network, ThisDevice);
    // What a kill would leave at each moment.
    const auto inTheFile = [&] {
        // Reads the file without running the loop, so no waiting write can slip in before the
        // look.
        const auto stored = Storage->LoadPendingAttemptsJsonNow();
        std::vector<std::string> found;
        for (const std::string& wanted : {std::string("held-run"), attemptId})
            if (stored && stored->Json.find(wanted) != std::string::npos)
                found.push_back(wanted);
        return found;
    };
    SetOnline(false);

    const auto run = Events->SubmitOrQueueEventsAsync(RunNamed("held-run"));
    // From here the run's save waits at its gate, with content that knows nothing of the
    // role-play's end.
    Loop.RunUntil([&] { return !files->Held.empty(); });
    // Not awaited, because the end must be in the file as soon as the call returns. Background
    // writes are held, so it can get there only by a direct write, and that write has to carry the
    // whole queue.
    const auto end = Events->SubmitOrQueueRoleplayEndAsync(attemptId, RoleplayEndReason::PersonaEnded);
    EXPECT_THAT(inTheFile(), ElementsAre("held-run", attemptId)) << "the run on its way is written with it";

    // The run's save was made before the end came, and replaces the file that holds it.
    files->LetOneGo();
    Loop.RunUntil([&] { return run.IsCompleted(); });
    // The released save put content without the end into the file, so the end must have been
    // written again before the run's task completed.
    EXPECT_THAT(inTheFile(), ElementsAre("held-run", attemptId));

    // The second held write belongs to the end; its task completes only when that write has been
    // let go too.
    Loop.RunUntil([&] { return files->Held.size() == 2; });
    files->LetOneGo();
    Await(end);
    EXPECT_THAT(inTheFile(), ElementsAre("held-run", attemptId));
    EXPECT_FALSE(Events->HasUnsavedAttempts());
    SetOnline(true);
    // The delivery is left to a new service, which has nothing but the file to work from.
    StartAgain();
    Flush();
    EXPECT_EQ(EndReasonOf(attemptId), "PERSONA_ENDED");
    EXPECT_THAT(Delivered(), ElementsAre("held-run by 1"));
}

TEST_F(AttemptTest, RunsSurviveARestartAndGoOutAsWhoeverPlayedThem)
{
    FinishOffline("a");
    BecomeUser("2");
    FinishOffline("b");
    // The queue holds the tokens of each run's player, here those of user 2. The seal keeps them
    // from being readable in the file.
    EXPECT_THAT(Files::ReadAll(QueueFile), Not(HasSubstr(Tokens->GetAccessToken())));

    StartAgain();
    // Somebody else is signed in when the runs go out, yet each is recorded for the user whose
    // tokens were queued with it.
    BecomeUser("3");
    Flush();

    EXPECT_THAT(Delivered(), ElementsAre("a by 1", "b by 2"));
}

TEST_F(AttemptTest, AttemptsOfOneSessionShareOneRefreshAndLeaveTheSignInAlone)
{
    FinishOffline("a");
    FinishOffline("b");
    const auto signedIn = Tokens->GetAccessToken();
    // Both runs came from one sign-in and so hold the same tokens. The first run's refresh has to
    // be passed on to the second, or there would be two refreshes below.
    EXPECT_EQ(Await(Events->DebugExpireQueuedAccessTokensAsync()), 2);
    EXPECT_TRUE(Await(Events->GetPendingAttemptsInfoAsync()).at(1).AccessTokenExpired);

    Flush();

    EXPECT_THAT(Operations(), ElementsAre("RefreshToken", "RecordAttempt", "RecordAttempt"));
    EXPECT_THAT(Delivered(), ElementsAre("a by 1", "b by 1"));
    EXPECT_TRUE(Logs.Contains("Refreshed credential adopted by 2 queued attempts sharing it"));
    // The refresh is for the queued runs alone. The signed-in user's token must be the same as
    // before, although it came from the same sign-in.
    EXPECT_EQ(Tokens->GetAccessToken(), signedIn);
}

TEST_F(AttemptTest, ARefusedTokenIsRefreshedAndTheRunSentOnceMore)
{
    // The server no longer accepts the token, but by its lifetime it is still good. The client
    // therefore learns of it from a refusal, which is why a `RecordAttempt` comes before the
    // refresh.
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
    // The pause doubles from 5 s up to a limit of 300 s: after 160 s comes 300 s, not 320 s, and
    // it stays there.
    for (const auto pause : {5s, 10s, 20s, 40s, 80s, 160s, 300s, 300s}) {
        // One millisecond before the pause is over nothing may have been sent; the last
        // millisecond brings exactly one more try.
        Advance(pause - 1ms);
        EXPECT_EQ(retries(), rounds);
        Advance(1ms);
        EXPECT_EQ(retries(), ++rounds);
        // The report comes with the fourth failed try, after 5 + 10 + 20 = 35 s. The comparison is
        // with a bool, so it asks for 0 reports before that and for exactly 1 in every later
        // round.
        EXPECT_EQ(
            std::ranges::count_if(Logs.Errors(), testing::Matches(HasSubstr("reason=attempt-lost-not-delivering"))),
            rounds >= 4);
    }

    Server.Delete("faults");
    SetOnline(false);
    Advance(300s);
    SetOnline(true);
    // Once the network is back, 30 s are enough; the run does not wait for another full pause of
    // 300 s.
    Advance(30s);
    EXPECT_THAT(Delivered(), ElementsAre("a by 1"));
}

TEST_F(AttemptTest, ARunWhoseTokensHaveBothExpiredIsReportedAndKept)
{
    // Both tokens are expired from the start, so neither sending nor refreshing can work.
    BecomeUser("1", -60, -60);
    Finish("a");
    Advance(5s);

    // The 5 s above leave room for a further try, which must not report the same loss again.
    EXPECT_THAT(Logs.Errors(),
                Contains(HasSubstr("reason=attempt-lost-refresh-expired — a playthrough is not reaching")).Times(1));
    EXPECT_THAT(Requests("RecordAttempt"), IsEmpty());
    EXPECT_THAT(Queued(), ElementsAre("a"));
}

TEST_F(AttemptTest, ARunWhoseAnswerIsLateIsNotSentAgainWhileTheAnswerMayStillCome)
{
    Admin("faults", R"({"operation": "RecordAttempt", "type": "hang"})");
    const auto submission = Events->SubmitOrQueueEventsAsync(RunNamed("a"));
    // The caller is let go after 15 s, not at 14 s. The request itself stays open beyond that, and
    // the run stays in the queue.
    Loop.Advance(14s);
    EXPECT_FALSE(submission.IsCompleted());
    Loop.Advance(1s);
    Await(submission);
    // This flush has to pass over the run: the server may yet record the first request, and a
    // second one would then record the run twice.
    Await(Events->FlushPendingAttemptsAsync());
    EXPECT_EQ(Requests("RecordAttempt").size(), 1);
    // Waiting for a late answer is not a failed try, so it must not lengthen the retry pauses.
    EXPECT_EQ(Await(Queue->ListAsync()).at(0).RetryCount, 0);

    // The platform records it and answers at last.
    Server.Delete("faults");
    Settle();
    EXPECT_THAT(Delivered(), ElementsAre("a by 1"));
    EXPECT_FALSE(Files::Exists(QueueFile));
    EXPECT_EQ(Requests("RecordAttempt").size(), 1);
    EXPECT_THAT(Logs.Errors(), IsEmpty());
}

TEST_F(AttemptTest, ARunRecordedWhoseLateAnswerIsLostGoesOnceMoreWhenItsWaitIsOver)
{
    // The run goes out on the connection that the one before it took.
    Finish("a");
    // The server records the run but holds back its answer for up to 600 s and then drops it. The
    // fault works once, so a later request is answered normally.
    Admin("faults", R"({"operation": "RecordAttempt", "type": "drop-answer", "milliseconds": 600000, "count": 1})");
    const auto submission = Events->SubmitOrQueueEventsAsync(RunNamed("b"));
    Loop.Advance(AttemptSender::SubmitTimeout + 15s);
    Await(submission);

    // The platform has recorded the run, and its answer is lost with the connection.
    Server.Delete("faults");
    Settle();
    EXPECT_THAT(Delivered(), ElementsAre("a by 1", "b by 1"));
    // Together with the time already passed since the request went out, this ends one second
    // before `LateAnswerLimit`, so the flush must still hold the run back.
    Advance(AttemptSender::LateAnswerLimit - AttemptSender::SubmitTimeout - 15s - 1s);
    Flush();
    EXPECT_EQ(Requests("RecordAttempt").size(), 2);
    EXPECT_THAT(Queued(), ElementsAre("b"));

    // Nothing tells whether it was recorded, so it goes once more, and once only.
    Advance(1s);
    Flush();
    // Another whole limit passes to show that the answer to the repeat settled it. The three
    // requests are "a", "b" and "b" again.
    Advance(AttemptSender::LateAnswerLimit);
    EXPECT_EQ(Requests("RecordAttempt").size(), 3);
    EXPECT_THAT(Queued(), IsEmpty());
}

TEST_F(AttemptTest, ARunWhoseAnswerIsLostAtOnceIsHeldBackAsALateOneIs)
{
    // The platform records the run and breaks the connection before it answers.
    Admin("faults", R"({"operation": "RecordAttempt", "type": "drop-answer", "count": 1})");
    // The call ends with the run still queued: a broken connection does not tell whether the
    // server has the run, so it is treated like an answer that is late.
    Finish("a");
    EXPECT_THAT(Delivered(), ElementsAre("a by 1"));
    // One second short of the limit the flush sends nothing; the second that follows makes the
    // same flush send it.
    Advance(AttemptSender::LateAnswerLimit - 1s);
    Flush();
    EXPECT_EQ(Requests("RecordAttempt").size(), 1);
    EXPECT_THAT(Queued(), ElementsAre("a"));

    Advance(1s);
    Flush();
    Advance(AttemptSender::LateAnswerLimit);
    EXPECT_EQ(Requests("RecordAttempt").size(), 2);
    EXPECT_THAT(Queued(), IsEmpty());
}

TEST_F(AttemptTest, ARunRefusedAtOnceGoesAgainAtOnce)
{
    // An answer, even a refusal, says that the platform has not recorded the run.
    const std::vector<std::pair<std::string, std::string>> refusals{
        {"a", R"({"operation": "RecordAttempt", "type": "status", "status": 500, "count": 1})"},
        {"b", R"({"operation": "RecordAttempt", "type": "status", "status": 403, "count": 1})"},
        {"c", R"({"operation": "RecordAttempt", "type": "error", "code": "INTERNAL_SERVER_ERROR", "count": 1})"}};
    for (const auto& [run, fault] : refusals) {
        Admin("faults", fault);
        const auto sent = Requests("RecordAttempt").size();
        Finish(run);
        // Two more requests within the one `Finish`: the refused one, which uses up the fault, and
        // the repeat. Requests of earlier rounds are still counted, hence the comparison with
        // `sent`.
        EXPECT_EQ(Requests("RecordAttempt").size(), sent + 2) << fault;
        EXPECT_THAT(Delivered(), Contains(run + " by 1").Times(1)) << fault;
        EXPECT_THAT(Queued(), IsEmpty()) << fault;
    }
}

TEST_F(AttemptTest, TheWaitForALateAnswerEndsWithTheService)
{
    Admin("faults", R"({"operation": "RecordAttempt", "type": "hang"})");
    const auto submission = Events->SubmitOrQueueEventsAsync(RunNamed("a"));
    Loop.Advance(AttemptSender::SubmitTimeout);
    Await(submission);

    Events->Dispose();
    // The last pointer is dropped as well, so a wait that still held on to the service would show
    // when the clock passes its limit below.
    Events.reset();
    // The request is given up at once, and nothing is left of the service when its time would have run out.
    Loop.RunUntil([&] { return Requests("RecordAttempt").at(0).Contains("status"); });
    Loop.Advance(AttemptSender::LateAnswerLimit);
    Settle();
    // The run is still in the queue file, from which the next start can send it.
    EXPECT_THAT(Queued(), ElementsAre("a"));
    EXPECT_THAT(Delivered(), IsEmpty());
}

TEST_F(AttemptTest, ARunWhoseAnswerNeverComesIsSentAgainOnceTheWaitForItIsOver)
{
    Admin("faults", R"({"operation": "RecordAttempt", "type": "hang"})");
    const auto submission = Events->SubmitOrQueueEventsAsync(RunNamed("a"));
    Loop.Advance(15s);
    Await(submission);

    // With the 15 s above, this is one second before `LateAnswerLimit`, counted from the request.
    Loop.Advance(AttemptSender::LateAnswerLimit - AttemptSender::SubmitTimeout - 1s);
    Await(Events->FlushPendingAttemptsAsync());
    EXPECT_EQ(Requests("RecordAttempt").size(), 1);

    Loop.Advance(1s);
    Settle();
    // Not awaited before the clock moves: the fault is still on, so this second request also hangs
    // until its caller is let go 15 s later.
    const auto flush = Events->FlushPendingAttemptsAsync();
    Loop.Advance(15s);
    Await(flush);
    EXPECT_EQ(Requests("RecordAttempt").size(), 2);
    // The first request became a failed try when its wait ran out. The second still waits for its
    // answer and is not counted yet.
    EXPECT_EQ(Await(Queue->ListAsync()).at(0).RetryCount, 1);
    EXPECT_THAT(Logs.Errors(), Contains(HasSubstr("Exception submitting pending attempt (kept for retry)")).Times(1));

    // The first try was given up before the platform had it.
    Server.Delete("faults");
    Settle();
    EXPECT_THAT(Delivered(), ElementsAre("a by 1"));
    EXPECT_FALSE(Files::Exists(QueueFile));
}

TEST_F(AttemptTest, OnlyAKnownAgeOfOverThirtyDaysDiscardsARun)
{
    const auto daysAgo = [](int days) { return DateTime::UtcNow() - std::chrono::days(days); };
    // None of the three has an id or tokens. The service has to give each an id, and without
    // tokens the flush leaves those it keeps in the queue, where they can be looked at. A missing
    // date does not count as old.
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
    // Stays in force to the end of the test, so whatever is sent later without having been saved
    // can only come from memory.
    const auto fullDisk = FailEvery(Files::Operation::Write, ENOSPC);

    FinishOffline("unsaved");
    Finish("online");
    // Two failures, because a run is queued before it is sent, even online. The failed save must
    // not stop the sending.
    EXPECT_THAT(Logs.Errors(), Contains(HasSubstr("Failed to queue attempt")).Times(2));
    EXPECT_FALSE(Logs.Contains("queued attempt ("));

    Advance(60s);
    // The online run goes out during its own submission; the saved and the unsaved one follow from
    // the retries.
    EXPECT_THAT(Delivered(), ElementsAre("online by 1", "saved by 1", "unsaved by 1"));
}

TEST_F(AttemptTest, ARunThatCouldNotBeSavedIsSavedWhenSpaceComesBack)
{
    std::vector<bool> unsaved;
    const auto watch = Events->UnsavedAttemptsChanged.Subscribe([&](bool has) { unsaved.push_back(has); });
    SetOnline(false);
    {
        const auto fullDisk = FailEvery(Files::Operation::Write, ENOSPC);
        Finish("offline");
        // Retries during these 30 s fail as well and must not raise `UnsavedAttemptsChanged`
        // again.
        Advance(30s);
        EXPECT_TRUE(Events->HasUnsavedAttempts());
    }
    Advance(30s);
    EXPECT_FALSE(Events->HasUnsavedAttempts());
    // One notice when the first run could not be saved and one when it was, however many tries lay
    // between.
    EXPECT_THAT(unsaved, ElementsAre(true, false));

    {
        const auto fullDisk = FailEvery(Files::Operation::Write, ENOSPC);
        Finish("at-quit");
    }
    // Does its work before it returns, without a task to wait for. The restart that follows drops
    // the memory of the old service, so "at-quit" can only come from the file.
    Events->SaveUnsavedAttemptsNow();
    StartAgain();
    EXPECT_THAT(Queued(), ElementsAre("offline", "at-quit"));
    EXPECT_THAT(Requests("RecordAttempt"), IsEmpty());
}

TEST_F(AttemptTest, AKillDuringAFlushSendsAgainAtMostTheRunOnItsWay)
{
    for (const char* run : {"a", "b", "c", "d"})
        FinishOffline(run);
    // The first two requests pass and the third hangs, so "a" and "b" are recorded, "c" is on its
    // way and "d" has not been sent.
    Admin("faults", R"({"operation": "RecordAttempt", "type": "hang", "skip": 2})");
    const auto flush = Events->FlushPendingAttemptsAsync();
    Loop.RunUntil([&] { return Requests("RecordAttempt").size() == 3; });
    ASSERT_THAT(Delivered(), ElementsAre("a by 1", "b by 1"));

    // What a kill leaves: nothing after this moment is written.
    {
        // Every file operation fails while the old services are torn down, so they cannot tidy up
        // the queue file as they go. The faults end with the block, and the new service can write
        // again.
        const Testing::FileFaults dead(1, Testing::FileFaults::Mode::FromThenOn);
        StartAgain();
    }
    Server.Delete("faults");
    Flush();
    EXPECT_THAT(Delivered(), testing::IsSupersetOf({"a by 1", "b by 1", "c by 1", "d by 1"}));
    // Four runs, and "c" perhaps twice, since its first request may still be recorded. More than
    // five would mean that "a" or "b" was still in the file after its delivery.
    EXPECT_LE(Delivered().size(), 5u);
}

TEST_F(AttemptTest, AnAnswerWithoutTheRecordedAttemptIsNoDelivery)
{
    // The response is a success by its status, but its body names no recorded attempt. Taking it
    // for a delivery would drop the run.
    Admin("faults", R"({"operation": "RecordAttempt", "type": "body", "body": {"data": {"recordAttempt": null}}})");
    Finish("a");
    EXPECT_THAT(Queued(), ElementsAre("a"));
}

TEST_F(AttemptTest, ADamagedSealingKeyIsRecoveredOrWhatItSealedIsKeptForItsReturn)
{
    const auto keyFile = Temp / "sealing.key";
    const std::map<std::string, std::function<void(const std::string&)>> damages{
        {"bytes appended", [&](const std::string& key) { Files::Replace(keyFile, key + "1234567"); }},
        {"empty", [&](const std::string&) { Files::Replace(keyFile, ""); }},
        {"half", [&](const std::string& key) { Files::Replace(keyFile, key.substr(0, 16)); }},
        {"removed", [&](const std::string&) { Files::Remove(keyFile); }},
    };
    // A map goes through its names in order, so "bytes appended" comes first. Its run is
    // delivered, and `Delivered().back()` below has something to return in the later rounds.
    for (const auto& [damage, apply] : damages) {
        SCOPED_TRACE(damage);
        Files::RemoveAll(DataRoot);
        StartAgain();
        BecomeUser("1");
        // The run is named after the damage, so that it can be found in the unsealed text at the
        // end of the round.
        FinishOffline(damage);
        const auto key = Files::ReadAll(keyFile);
        apply(key);

        StartAgain();
        Flush();
        // With bytes appended, the whole key is still at the front of the file. In the other cases
        // too little or nothing of it is left, so the user is signed out and the run cannot be
        // read.
        const bool isRecovered = damage == "bytes appended";
        EXPECT_EQ(Tokens->HasUser(), isRecovered);
        EXPECT_EQ(Delivered().back() == damage + " by 1", isRecovered);
        const auto keys = Files::ListFiles(Temp.Path());
        // A damaged key file is kept under another name. After "removed" there is no file to keep.
        EXPECT_EQ(std::ranges::count_if(keys, [](const auto& file) { return file.string().ends_with(".damaged"); }),
                  damage == "removed" ? 0 : 1);
        // Clears the key files, the new key included, so that the old key can be put back below
        // and the next round starts with none.
        for (const auto& file : keys)
            Files::Remove(file);
        if (isRecovered)
            continue;

        // With the old key back, nothing that it sealed has been lost.
        Files::Replace(keyFile, key);
        StartAgain();
        std::vector<std::string> setAside;
        for (const auto& file : Files::ListFilesRecursively(DataRoot)) {
            // What the new key could not open was renamed, not deleted. The first 11 characters
            // are enough to tell the queue from the token file, and `Sealer` opens both now that
            // it has the old key again.
            if (file.string().ends_with(".unreadable"))
                setAside.push_back(file.filename().string().substr(0, 11) + " " +
                                   (Sealer->Unseal(Files::ReadAll(file)).value().find(damage) != std::string::npos
                                        ? "holds the run"
                                        : "holds tokens"));
        }
        EXPECT_THAT(setAside, testing::UnorderedElementsAre("pending_att holds the run", "tokens.json holds tokens"));
    }
}

TEST_F(AttemptTest, AQueueThatCannotBeReadIsNotOverwritten)
{
    FinishOffline("a");
    {
        // The file itself is whole and merely cannot be read for now. Saving "b" as if the queue
        // were empty would destroy "a", so "b" has to wait in memory until a read works.
        const auto unreadable = FailEvery(Files::Operation::Read, EIO);
        FinishOffline("b");
    }
    FinishOffline("c");

    StartAgain();
    EXPECT_THAT(Queued(), ElementsAre("a", "b", "c"));
}

TEST_F(AttemptTest, ADamagedQueueLosesOnlyWhatCannotBeRead)
{
    const auto token = Tokens->GetAccessToken();
    const Core::Sealer otherKey(std::make_shared<FileKeyStore>(Temp / "other.key"));
    // Each gives the damaged file from the sealed one and its content; the runs are "a", "b" and "c".
    const std::vector<std::tuple<std::string, std::function<std::string(const std::string&, JsonArray)>, std::string>>
        damages{
            {"wrong member", [](auto&, JsonArray runs) { return (runs[1].Set("events", "abc"), Dump(runs)); }, "ac"},
            {"unknown event",
             [](auto&, JsonArray runs) {
                 // The array is a copy, so the changed event has to be put back into the run.
                 auto events = runs[1]["events"].AsArray();
                 events[0].Set("kind", "DANCE");
                 return (runs[1].Set("events", events), Dump(runs));
             },
             "ac"},
            {"cut", [](auto&, JsonArray runs) { return Dump(runs).substr(0, Dump(runs).rfind("-end")); }, "ab"},
            {"byte appended", [](auto&, JsonArray runs) { return Dump(runs) + "x"; }, "abc"},
            {"sealed and cut",
             [&](auto& sealed, JsonArray runs) {
                 // Turns a position in the plain text into one in the sealed file. The cut falls
                 // inside the last run, so "a" and "b" are whole and "c" is not.
                 return sealed.substr(0, Testing::SealedOffset(sealed, Dump(runs).rfind("-end")));
             },
             "ab"},
            {"sealed with bytes appended", [](auto& sealed, JsonArray) { return sealed + "1234567"; }, "abc"},
            {"sealed with another key", [&](auto&, JsonArray runs) { return otherKey.Seal(Dump(runs)); }, ""},
        };

    // `kept` names the runs that must still arrive, a letter for each: "ac" means that the damage
    // to the middle run costs that run alone.
    for (const auto& [damage, apply, kept] : damages) {
        SCOPED_TRACE(damage);
        Files::RemoveAll(QueueFile.parent_path());
        StartAgain();
        for (const char run : std::string("abc"))
            FinishOffline(damage + run);
        const auto sealed = Files::ReadAll(QueueFile);
        const auto runs = JsonValue::Parse(*Sealer->Unseal(sealed)).AsArray();
        const auto damagedFile = apply(sealed, runs);
        Files::Replace(QueueFile, damagedFile);
        // Plain text is read only as a version that did not seal would have left it.
        if (!Sealer::IsSealed(damagedFile))
            RestartAsNeverSealed();
        // The server keeps the runs of earlier rounds, so just those after this position belong to
        // this one.
        const auto deliveredBefore = Delivered().size();

        // The second start shows that what was set aside neither comes back into the queue nor
        // makes a delivered run go out again.
        for (int start = 0; start < 2; ++start) {
            StartAgain();
            Flush();
        }
        std::vector<std::string> expected;
        for (const char run : kept)
            expected.push_back(damage + run + " by 1");
        const auto delivered = Delivered();
        EXPECT_THAT(std::vector(delivered.begin() + static_cast<long>(deliveredBefore), delivered.end()),
                    testing::ElementsAreArray(expected));
        EXPECT_THAT(Queued(), IsEmpty());

        // Whatever could not be read is kept, sealed, where no save overwrites it.
        std::string setAside;
        for (const auto& file : Files::ListFiles(QueueFile.parent_path())) {
            const auto stored = Files::ReadAll(file);
            // A file that fails its seal check is kept as it was, holding all it held.
            if (file.string().ends_with(".unreadable"))
                setAside += stored == damagedFile ? Dump(runs) : Sealer->Unseal(stored).value_or("");
        }
        // Index 0 stands for "a", 1 for "b" and 2 for "c". A run that is not in `kept` must be
        // found by its id in what was set aside.
        for (size_t run = 0; run < runs.size(); ++run) {
            if (kept.find(static_cast<char>('a' + run)) == std::string::npos)
                EXPECT_THAT(setAside, HasSubstr(runs[run]["id"].AsString()));
        }
    }
    EXPECT_TRUE(Logs.Contains("pending_attempts is damaged (len="));
    EXPECT_TRUE(Logs.Contains("2 readable attempt(s) kept, 1 unreadable part(s) set aside"));
    EXPECT_TRUE(Logs.Contains("failed its seal check"));
    // A piece from the middle of the token is looked for, so a log line that shows just a part of
    // it is noticed too.
    EXPECT_FALSE(Logs.Contains(token.substr(5, 10)));
}

TEST_F(AttemptTest, AQueueThatCannotBeParsedAtAllIsSetAsideAndItsTokensStayOutOfTheLog)
{
    const auto token = Tokens->GetAccessToken();
    // A value that is not a list, an object that breaks off, and a whole object with text after
    // it. The last two carry tokens that a log line quoting the start of the file could give away.
    const std::string damaged[] = {"null", "{" + token, R"({"refreshToken":"s3cret"} oops)"};
    for (const auto& text : damaged) {
        Files::Replace(QueueFile, text);
        // Queueing a run makes the service read the damaged file. The run must be saved all the
        // same, without any of the old text in the queue.
        FinishOffline("a");
        EXPECT_THAT(Queued(), ElementsAre("a"));
    }

    std::vector<std::string> setAside;
    for (const auto& file : Files::ListFiles(QueueFile.parent_path())) {
        // The texts were put there in plain form, but the copies set aside are sealed, so the
        // tokens in them are not left readable.
        if (file != QueueFile)
            setAside.push_back(Sealer->Unseal(Files::ReadAll(file)).value());
    }
    EXPECT_THAT(setAside, testing::UnorderedElementsAreArray(damaged));
    EXPECT_TRUE(Logs.Contains("CORRUPT (len=4); queue would reset. head='null'"));
    EXPECT_FALSE(Logs.Contains(token.substr(5, 10)) || Logs.Contains("s3cret"));
}

TEST_F(AttemptTest, AnOlderCopyOfTheQueuePutBackDeliversNothingTwice)
{
    FinishOffline("a");
    FinishOffline("b");
    // Taken before the flush, so it lists two runs that the server is about to record; `withC`
    // does the same for the third.
    const auto older = Files::ReadAll(QueueFile);
    Flush();
    FinishOffline("c");
    const auto withC = Files::ReadAll(QueueFile);
    Flush();
    ASSERT_THAT(Delivered(), ElementsAre("a by 1", "b by 1", "c by 1"));

    for (const auto& copy : {older, withC}) {
        // The copy was sealed with the device's own key, so its seal is in order and cannot show
        // that it is old. Its runs have to leave the queue without being recorded again.
        Files::Replace(QueueFile, copy);
        StartAgain();
        Flush();
        EXPECT_THAT(Queued(), IsEmpty());
    }
    EXPECT_THAT(Delivered(), ElementsAre("a by 1", "b by 1", "c by 1"));
}

TEST_F(AttemptTest, APlainQueueIsReadFromNowhereOnceTheDeviceHasSealedOne)
{
    const auto legacyFile = DataRoot / "Cache/pending_attempts.json";
    // A second place outside the data folder, which a service does not read by itself here; the
    // test hands it to `MergeFileAsync`.
    const auto leftover = Temp / "internal/pending_attempts.json";
    // Each puts a plain queue where the player might read it, and gives whether the sealed one stays.
    const std::vector<std::pair<std::string, std::function<bool(const std::string&)>>> tamperings{
        {"in place", [&](const std::string& plain) { return Files::Replace(QueueFile, plain), false; }},
        {"in the legacy place", [&](const std::string& plain) { return Files::Replace(legacyFile, plain), true; }},
        {"in the legacy place, the queue's folder emptied",
         [&](const std::string& plain) {
             Files::RemoveAll(QueueFile.parent_path());
             // The comma operator writes the file and then gives the result. Here the sealed queue
             // is gone as well, and the plain one must be refused even though no sealed file is
             // left beside it.
             return Files::Replace(legacyFile, plain), false;
         }},
        {"left in internal storage", [&](const std::string& plain) { return Files::Replace(leftover, plain), true; }},
    };
    for (const auto& [where, tamper] : tamperings) {
        SCOPED_TRACE(where);
        Files::RemoveAll(QueueFile.parent_path());
        StartAgain();
        FinishOffline(where);
        const auto deliveredBefore = Delivered().size();
        // The trainee's answer changed, without the key, in a queue written as plain text.
        auto runs = JsonValue::Parse(Sealer->Unseal(Files::ReadAll(QueueFile)).value()).AsArray();
        auto events = runs[0]["events"].AsArray();
        for (auto& event : events)
            event.Set("answerId", "changed");
        // `events` is a copy, so the changed answers reach the run only through this call.
        runs[0].Set("events", events);
        Files::CreateDirectories(legacyFile.parent_path());
        Files::CreateDirectories(leftover.parent_path());
        const bool sealedStays = tamper(Dump(runs));

        StartAgain();
        if (Files::Exists(leftover))
            EXPECT_THROW(Await(Queue->MergeFileAsync(SealedFile(FileSystem, Sealer, leftover))), std::runtime_error);
        Flush();
        const auto delivered = JsonValue::Parse(Server.Get("attempts")).Dump();
        EXPECT_THAT(delivered, Not(HasSubstr("changed")));
        // Where the sealed queue was left alone, its unchanged run arrives. Where it was replaced
        // or removed, nothing does, since the plain text is not taken in its place.
        EXPECT_EQ(Delivered().size() - deliveredBefore, sealedStays ? 1u : 0u);
        EXPECT_THAT(Queued(), IsEmpty());
        Files::RemoveAll(leftover.parent_path());
    }
    EXPECT_TRUE(Logs.Contains("pending_attempts.json is not sealed, though this device seals its queue"));
}

TEST_F(AttemptTest, ADeviceThatNeverSealedItsQueueReadsItsPlainQueueOnce)
{
    for (const auto& file : {QueueFile, DataRoot / "Cache/pending_attempts.json"}) {
        // The folder's name serves as the run's name, which gives "PendingEvents" and "Cache", so
        // the two rounds cannot be confused.
        const auto run = file.parent_path().filename().string();
        SCOPED_TRACE(run);
        FinishOffline(run);
        // As a version that did not seal left it.
        const auto plain = Sealer->Unseal(Files::ReadAll(QueueFile)).value();
        // Removes the sealed queue first, so that the plain file is the one copy of the run.
        Files::RemoveAll(QueueFile.parent_path());
        Files::CreateDirectories(file.parent_path());
        Files::Replace(file, plain);
        RestartAsNeverSealed();
        StartAgain();
        Flush();
        EXPECT_THAT(Delivered(), Contains(run + " by 1").Times(1));

        // The same again is not read.
        Files::Replace(file, plain);
        StartAgain();
        Flush();
        EXPECT_THAT(Delivered(), Contains(run + " by 1").Times(1));
    }
}

TEST_F(AttemptTest, WhicheverFileOperationFailsNoQueuedRunIsLost)
{
    using enum Testing::FileFaults::Mode;
    for (const auto mode : {Once, FromThenOn, DiskFullFromThenOn}) {
        // Moves the fault along by one file operation a round, with no fixed end: the loop stops
        // after the first round in which the fault was not reached.
        for (int operation = 1;; ++operation) {
            SCOPED_TRACE(fmt::format("mode {}, operation {}", static_cast<int>(mode), operation));
            const auto name = [&](const char* run) {
                // Mode and operation are part of each name, because the server and its record last
                // through all the rounds.
                return fmt::format("{}-{}-{}", run, static_cast<int>(mode), operation);
            };
            // The access token has already expired, so the flush must also refresh it and save the
            // result, which puts those file operations within reach of the faults.
            BecomeUser("1", -60);
            FinishOffline(name("earlier"));
            BecomeUser("2");
            Logs.Clear();

            // Covers the queueing of the second run, the end of the role-play and the flush. The
            // first run was saved before it and must therefore arrive in every round.
            Testing::FileFaults faults(operation, mode);
            FinishOffline(name("later"));
            const bool wasQueued = Logs.Contains("queued attempt (");
            // Exactly one of the two messages has to be there: a run is either reported as queued
            // or as not queued, and never as both or neither.
            EXPECT_NE(wasQueued, Logs.Contains("Failed to queue attempt"));
            Logs.Clear();
            const auto roleplay = EndRoleplayOffline();
            const bool endWasQueued = Logs.Contains("queued the end of role-play attempt");
            EXPECT_NE(endWasQueued, Logs.Contains("Failed to queue attempt"));
            Flush();
            faults.Stop();

            StartAgain();
            // Nobody is signed in for this flush, so the runs can go out only with the tokens in
            // the queue.
            Tokens->Clear();
            Flush();
            const auto delivered = Delivered();
            EXPECT_THAT(delivered, Contains(name("earlier") + " by 1"));
            // A run may be missing in one case only: it was reported as not queued, and file
            // operations went on failing until the restart took it from memory.
            if (wasQueued || mode != FromThenOn)
                EXPECT_THAT(delivered, Contains(name("later") + " by 2"));
            if (endWasQueued || mode != FromThenOn)
                EXPECT_EQ(EndReasonOf(roleplay), "SILENCE_TIMEOUT");
            EXPECT_LE(std::ranges::count_if(delivered, [&](const auto& run) { return run.ends_with(name("")); }), 3);
            EXPECT_THAT(Queued(), IsEmpty());
            if (!faults.HasStruck())
                break;
        }
    }
}

TEST_F(AttemptTest, WhicheverFileIsDamagedNoReadableRunIsLost)
{
    const auto keyFile = Temp / "sealing.key";
    const std::map<std::string, std::function<std::string(const std::string&)>> damages{
        {"empty", [](const std::string&) { return std::string(); }},
        {"half", [](const std::string& content) { return content.substr(0, content.size() / 2); }},
        {"garbage", [](const std::string& content) { return SecureRandomBytes(std::max<size_t>(content.size(), 1)); }},
        {"appended", [](const std::string& content) { return content + "x"; }},
    };
    // Sets up the files anew, with three queued runs and a signed-in user, and gives the files.
    const auto prepare = [&](const std::string& round) {
        Files::RemoveAll(DataRoot);
        Files::Remove(keyFile);
        StartAgain();
        SignIn();
        for (const char* run : {"a", "b", "c"})
            FinishOffline(round + run);
        auto files = Files::ListFilesRecursively(DataRoot);
        files.push_back(keyFile);
        return files;
    };

    // This first call serves to learn which files there are. Each round below sets them up anew
    // and damages one of them in one way.
    const auto files = prepare("count");
    for (size_t index = 0; index < files.size(); ++index) {
        for (const auto& [damage, apply] : damages) {
            const auto round = fmt::format("{}-{}-", index, damage);
            // The call to `prepare` does more than name the file: it sets up this round's files
            // and runs. Without the trace line, the round would work on what the last one left.
            SCOPED_TRACE(round + prepare(round).at(index).string());
            const auto file = files.at(index);
            const auto original = Files::ReadAll(file);
            // The key file is not sealed, so its own content stands in when there is nothing to
            // unseal.
            const auto plain = Sealer->Unseal(original).value_or(original);
            Files::Replace(file, apply(original));

            // A run counts as readable when its whole entry is still there, under a key that can still be had.
            std::set<std::string> readable{round + "a", round + "b", round + "c"};
            // Damage to any other file must not cost a run, so there all three stay in the set.
            if (file == QueueFile || file == keyFile) {
                const bool keyIsThere = file != keyFile || damage == "appended";
                // How much of the plain text can still be read. Half of a sealed file of 1000
                // bytes leaves 500 - 16 - 12 = 472 bytes of it.
                const size_t cut = damage == "half" && file == QueueFile ? original.size() / 2 - 16 - 12 : plain.size();
                for (const char* run : {"a", "b", "c"}) {
                    // Finds the brace that closes the run's entry in the indented text; `end + 4`
                    // is the position just after it, which must not lie beyond the cut. The key
                    // file contains no runs: both searches give `npos`, the sum wraps around to 3,
                    // and the runs stay in the set.
                    const auto end = plain.find("\n  }", plain.find(round + run + "-end"));
                    if (!keyIsThere || damage == "empty" || damage == "garbage" || end + 4 > cut)
                        readable.erase(round + run);
                }
            }

            StartAgain();
            Flush();
            // A second start and flush, so that a run delivered by the first but left in some file
            // would show up twice.
            StartAgain();
            Flush();
            std::multiset<std::string> delivered;
            for (const auto& run : Delivered()) {
                if (run.starts_with(round))
                    delivered.insert(run.substr(0, run.find(' ')));
            }
            // A run that is not in the set may arrive or not; one that is must arrive exactly
            // once.
            for (const auto& run : readable)
                EXPECT_EQ(delivered.count(run), 1u) << run;
            EXPECT_THAT(Queued(), IsEmpty());
        }
    }
}

TEST_F(AttemptTest, ImportsWithoutDuplicatesWhileARunIsBeingQueued)
{
    SetOnline(false);
    // Neither has an id, so the second import has to recognize them in another way or it would add
    // them again.
    const AttemptQueue::Attempts converted{{.Events = RunNamed("old-1")}, {.Events = RunNamed("old-2")}};

    // Not awaited, so that the import meets a queue that is just being saved. `Events` and `Queue`
    // are separate objects on one `Storage`, and neither save may undo the other's.
    const auto queueing = Events->SubmitOrQueueEventsAsync(RunNamed("live"));
    EXPECT_EQ(Await(Queue->ImportAsync(converted)), 2);
    Await(Queue->SnapshotPendingWithIdsAsync({}));
    EXPECT_EQ(Await(Queue->ImportAsync(converted)), 0);

    EXPECT_THAT(Queued(), ElementsAre("live", "old-1", "old-2"));
}

TEST_F(AttemptTest, MergesAnotherQueueFileByIdAndDeletesItOnlyThen)
{
    const SealedFile other(FileSystem, Sealer, Temp / "internal/pending_attempts.json");
    Await(Queue->ImportAsync({{.Id = "1", .Events = RunNamed("a")}}));

    // A file that cannot be parsed makes the merge throw and stays where it is, since nothing has
    // been taken from it.
    other.Write("[{");
    EXPECT_THROW(Await(Queue->MergeFileAsync(other)), JsonError);
    EXPECT_TRUE(other.Exists());

    // Id "1" is already in the queue, with other events. The queue's own entry wins, so "copy" is
    // dropped, and just "2" is added and counted.
    other.Write(Json::Write(
        AttemptQueue::Attempts{{.Id = "1", .Events = RunNamed("copy")}, {.Id = "2", .Events = RunNamed("b")}}));
    {
        // Reading the other file works, but the merged queue cannot be saved. The other file has
        // to survive this, and the merge that follows shows that it did.
        const auto fullDisk = FailEvery(Files::Operation::Write, ENOSPC);
        EXPECT_THROW(Await(Queue->MergeFileAsync(other)), FileError);
    }
    EXPECT_EQ(Await(Queue->MergeFileAsync(other)), 1);
    EXPECT_THAT(Queued(), ElementsAre("a", "b"));
    EXPECT_FALSE(other.Exists());
}

} // namespace
} // namespace ViviruZI::Platform
