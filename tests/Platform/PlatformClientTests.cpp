/*
 * Drives the whole client against a test server through the changes a device meets: restarts, lost
 * connections, expired or damaged sessions, sign-outs and cohort membership. A launch builds a new
 * client over the files left by the one before, so what a test stores, damages or signs out of
 * beforehand decides what is restored. Faults and admin calls shape the server's answers, and the
 * requests it received show what the client really sent. Tests let background work settle before
 * they count those requests.
 */
#include "Platform/PlatformClient.h"

#include "BackgroundDownloader/Downloader.h"
#include "Core/Files/Files.h"
#include "Platform/Services/ICohortService.h"
#include "Platform/Services/IEventService.h"
#include "Platform/Support/PlatformFixture.h"
#include "Platform/Support/Runs.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

using namespace Platform;
using testing::ElementsAre;
using Testing::RunNamed;

struct PlatformClientTest : PlatformFixture {
    /// Starts the application over the files that the test has left so far; true when it restored a session.
    bool Launch()
    {
        // Comes first, because the adapters below are made from the fixture's members as the
        // restart leaves them.
        Restart();
        const PlatformAdapters adapters{Http,         FileSystem, std::make_shared<BackgroundDownloader::Downloader>(),
                                        TokenStorage, Network,    Sealer};
        Client = std::make_shared<PlatformClient>(adapters,
                                                  PlatformConfig{.ApiUrl = Server.ApiUrl(), .Device = *ThisDevice});
        return Await(Client->InitializeAsync());
    }

    DeviceStartupResult FirstScreen()
    {
        // The result is not needed: the device's own check works out the first screen whether or
        // not a session was restored.
        Launch();
        return AwaitSkippingWaits(Client->Device()->CheckAndRestoreAsync());
    }

    std::shared_ptr<PlatformClient> Client;
};

TEST_F(PlatformClientTest, RestoresAStoredSessionOnlineExpiredAndOffline)
{
    EXPECT_FALSE(Launch());
    // With nothing stored, the launch must not ask the server anything.
    EXPECT_THAT(Operations(), ElementsAre());

    SignIn();
    EXPECT_TRUE(Launch());
    EXPECT_EQ(Client->Session()->AccessMode(), AccessMode::Permanent);
    EXPECT_TRUE(Client->Session()->Device());

    // Two hours on, the stored access token has expired, and offline it cannot be renewed. The
    // session is restored all the same, with its user.
    Loop.Time().Advance(2h);
    SetOnline(false);
    EXPECT_TRUE(Launch());
    EXPECT_EQ(Client->Session()->User()->FirstName, "Robin");

    SetOnline(true);
    // One failed refresh makes the launch report no session but must not discard what is stored:
    // the next launch refreshes and succeeds.
    Fail("RefreshToken", R"("type": "status")", 1);
    EXPECT_FALSE(Launch());
    EXPECT_TRUE(Launch());
    EXPECT_TRUE(Logs.Contains("Platform SDK initialized with refreshed token"));
}

TEST_F(PlatformClientTest, RunsQueuedBeforeASessionWasLostAreSentRightAfterTheNextSignIn)
{
    SignIn();
    SetOnline(false);
    Launch();
    Await(Client->Events()->SubmitOrQueueEventsAsync(RunNamed("a")));
    SetOnline(true);
    // Damages only the tokens, so the session is lost while the queued run stays on disk.
    Files::Replace(DataRoot / "Cache/tokens.json", "damaged");

    EXPECT_FALSE(Launch());
    // Gives a delivery the time to happen, so that the empty list means that none was tried
    // without a session.
    Settle();
    EXPECT_THAT(Requests("RecordAttempt"), testing::IsEmpty());
    EXPECT_TRUE(Await(Client->Auth()->AuthenticateWithCodeAsync("123456")).IsSuccess);
    Settle();
    EXPECT_EQ(Requests("RecordAttempt").size(), 1u);
}

TEST_F(PlatformClientTest, RestoresAnAnonymousSessionUntilThePlatformEndsIt)
{
    SignIn("700003");
    ASSERT_TRUE(Launch());
    EXPECT_EQ(Client->Session()->AccessMode(), AccessMode::Temporary);
    EXPECT_EQ(Client->Session()->Session()->SessionType, SessionType::Anonymous);

    int endings = 0;
    const auto listening = Client->AnonymousAccessEnded.Subscribe([&] { ++endings; });
    // Only the platform's own refusal ends it: not a redirect whose address quotes its words.
    Fail("RefreshToken", R"("type": "redirect", "location": "https://portal.invalid/?error=[VALIDATION_FAILED]")", 1);
    EXPECT_FALSE(Await(Client->Auth()->RefreshTokenAsync()).IsSuccess);
    EXPECT_EQ(endings, 0);
    // Now the server itself has closed the session, so the same failed refresh is reported as the
    // end of the access, exactly once.
    Admin("sessions/latest/close");
    EXPECT_FALSE(Await(Client->Auth()->RefreshTokenAsync()).IsSuccess);
    EXPECT_EQ(endings, 1);
}

TEST_F(PlatformClientTest, SigningOutLeavesNoSessionEvenWhenTheCacheCannotBeCleared)
{
    SignIn("700003");
    Launch();
    std::vector<bool> signOuts;
    const auto listening = Client->SignedOut.Subscribe([&](bool wasAnonymous) { signOuts.push_back(wasAnonymous); });
    {
        // Every listing of a folder fails with EIO while this object lives; 0 lets other
        // operations through. The inner scope ends it before the second sign-out.
        const auto unlistable = Files::Intercept([](Files::Operation operation, const Files::Path&) {
            return operation == Files::Operation::List ? EIO : 0;
        });
        Client->SignOut();
    }
    Client->SignOut();
    // The first sign-out still reports an anonymous session despite the failure. By the second
    // there is no session left, hence false.
    EXPECT_THAT(signOuts, ElementsAre(true, false));
    EXPECT_FALSE(Launch());
}

TEST_F(PlatformClientTest, AnOfflineRestartOpensHomeForAGroupMemberOnlyUntilTheySignOut)
{
    SignIn("700004");
    ASSERT_EQ(FirstScreen().Action, StartupAction::ShowGroupPanel);
    ASSERT_TRUE(Await(Client->Device()->LoginWithGroupUserAsync("3")).IsSuccess);
    SetOnline(false);
    // The member is known from what was stored at login, since nothing can be fetched offline.
    EXPECT_EQ(FirstScreen().User.value().Id, "3");

    SetOnline(true);
    FirstScreen();
    Await(Client->Device()->LoginWithGroupUserAsync("3"));
    EXPECT_EQ(Await(Client->Device()->HandleSignOutAsync()).Action, SignOutAction::ShowGroupSelection);
    // Only the member has signed out. The device's own session can still be refreshed, which is
    // why the group panel and not a sign-in follows offline.
    EXPECT_TRUE(Await(Client->Auth()->RefreshTokenAsync()).IsSuccess);
    SetOnline(false);
    EXPECT_EQ(FirstScreen().Action, StartupAction::ShowGroupPanel);

    SetOnline(true);
    EXPECT_TRUE(Client->Device()->IsPolling());
    EXPECT_EQ(Await(Client->Device()->LoginWithGroupUserAsync("4")).Value.FirstName, "Jonas");
}

TEST_F(PlatformClientTest, ReportsTheWholeAttemptOnceTheDeviceIsInACohort)
{
    SignIn("700004");
    FirstScreen();
    Client->StartRemote();
    // Started twice on purpose: the reports counted below must not double.
    Client->StartRemote();
    const auto record = [&](EventKind kind) {
        Client->Events()->NotifyEventRecorded({.Kind = kind});
        Settle();
    };
    // Recorded before the device is in a cohort, so nothing is sent yet, but the event must be in
    // the first report.
    record(EventKind::Start);
    Admin("devices/latest/cohort");
    // Lets enough time pass for the client to notice the cohort.
    Advance(5s);
    record(EventKind::Click);
    record(EventKind::Start);
    Client->StopRemote();
    record(EventKind::Click);

    std::vector<std::size_t> lengths;
    for (const JsonValue& report : Requests("UpdateStateAttempt"))
        lengths.push_back(report["variables"]["attemptState"].AsArray().size());
    // The click sends the earlier start and itself, 2 events. The second start begins a new
    // attempt with 1, and the click after StopRemote sends nothing.
    EXPECT_THAT(lengths, ElementsAre(2, 1));
    EXPECT_TRUE(Logs.Contains("provider NullStreamingProvider returned an empty sessionId"));
}

TEST_F(PlatformClientTest, AnAttemptReportWaitsForTheOneOnItsWaySoThatTheNewestArrivesLast)
{
    SignIn("700004");
    FirstScreen();
    Client->StartRemote();
    Admin("devices/latest/cohort");
    Advance(5s);
    // Holds the first report for 300 ms, long enough for the clicks to be recorded while it is on
    // its way.
    Fail("UpdateStateAttempt", R"("type": "delay", "milliseconds": 300)", 1);
    Client->Events()->NotifyEventRecorded({.Kind = EventKind::Start});
    for (int click = 0; click < 3; ++click)
        Client->Events()->NotifyEventRecorded({.Kind = EventKind::Click});
    Loop.RunUntil([&] { return Requests("UpdateStateAttempt").size() == 2; });
    Settle();

    std::vector<std::size_t> lengths;
    for (const JsonValue& report : Requests("UpdateStateAttempt"))
        lengths.push_back(report["variables"]["attemptState"].AsArray().size());
    // The three clicks came while the first report was on its way: one report of them all follows it.
    EXPECT_THAT(lengths, ElementsAre(1, 4));
    // The server ends up with the full attempt of one start and three clicks, not the shorter
    // report that was delayed.
    EXPECT_EQ(JsonValue::Parse(Server.Get("devices/latest"))["reported"]["attemptState"].AsArray().size(), 4u);
    Client->StopRemote();
}

TEST_F(PlatformClientTest, AStateReportThatThePlatformRefusesIsNotDelivered)
{
    SignIn();
    Launch();
    EXPECT_TRUE(Await(Client->Cohorts()->UpdateStreamStateAsync(false, "")).IsSuccess);
    // The request itself goes through and only the body says false, so success must be read from
    // the answer's content.
    Fail("UpdateStateStream", R"("type": "body", "body": {"data": {"updateStateStream": {"success": false}}})");
    EXPECT_EQ(Await(Client->Cohorts()->UpdateStreamStateAsync(false, "")).Error,
              "updateStateStream returned success=false");
    // No fault is set for this operation: here the refusal is the server's own answer.
    EXPECT_EQ(Await(Client->Cohorts()->ConnectCohortAsync("kit")).Error, "connectCohort returned success=false");
}

} // namespace
} // namespace ViviruZI::Testing
