/*
 * Checks how class membership, found by polling the device, and the start and end of a run
 * together steer a streaming kit. The kit is scripted: it notes the calls made to it and can hold
 * a step, refuse it a number of times or appear busy. Tests change the class on the server and
 * advance the clock until a poll sees it, then start or end runs and compare the kit's calls. A
 * run is streamed and recorded only if the device has joined a class first.
 */
#include "Platform/Classroom/CohortService.h"
#include "Platform/Classroom/Coordination/DiagnosticTrail.h"
#include "Platform/Classroom/RemoteSessionCoordinator.h"
#include "Platform/Support/PlatformFixture.h"
#include "Platform/Support/ScriptedStreamingProvider.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

using namespace Platform;
using testing::ElementsAre;
using testing::IsEmpty;

struct CoordinatorTest : PlatformFixture {
    CoordinatorTest()
    {
        // Polling has to run, since joining and leaving a class reach the coordinator through it.
        Devices->StartPolling(SignIn("700004").Device);
        Remote->Start();
        Settle();
    }

    void JoinClass()
    {
        Admin("devices/latest/cohort", R"({"uuid": "class", "recordingEnabled": true})");
        // Long enough for the next device poll to find the class.
        Advance(5s);
        // Throws away the calls made by enrolment, so that tests see only what the run causes.
        Calls();
    }

    // Unlike joining, this keeps the noted calls, so a test can still see the session end.
    void LeaveClass()
    {
        Server.Delete("devices/latest/cohort");
        Advance(5s);
    }

    void StartRun()
    {
        // Not awaited, because some tests hold a step of the start and it could not finish here.
        Remote->NotifyScenarioStartedAsync("7").Forget();
        Settle();
    }

    std::string EndRun() { return Await(Remote->NotifyScenarioEndedAsync()); }

    // Only begins the wake. The test then raises the kit's recovery event or advances the clock to
    // decide how it ends.
    void WakeInARun()
    {
        JoinClass();
        StartRun();
        Calls();
        Remote->NotifyAppResumed();
    }

    /// What the kit was asked since the last time.
    std::vector<std::string> Calls()
    {
        Settle();
        return std::exchange(Kit->Calls, {});
    }

    JsonValue DeviceOnPlatform() const { return JsonValue::Parse(Server.Get("devices/latest")); }

    // Declared before the coordinator, whose initializer uses it: members are built in the order
    // of their declaration.
    std::shared_ptr<ScriptedStreamingProvider> Kit = std::make_shared<ScriptedStreamingProvider>();
    std::shared_ptr<RemoteSessionCoordinator> Remote =
        std::make_shared<RemoteSessionCoordinator>(Devices, std::make_shared<CohortService>(Api), Kit, Auth);
};

TEST_F(CoordinatorTest, ALessonIsStreamedRecordedAndReported)
{
    JoinClass();
    EXPECT_EQ(DeviceOnPlatform()["activeCohortDevice"]["streamKitSessionId"].ToText(), "session1");
    // Neither restarted polling nor a group user's login opens a new kit session. With the join
    // they come to two connect requests in all.
    Devices->StartPolling(Devices->CurrentDevice());
    Await(Devices->LoginWithGroupUserAsync("3"));
    EXPECT_THAT(Calls(), IsEmpty());
    EXPECT_EQ(Requests("ConnectCohort").size(), 2u);

    StartRun();
    EXPECT_EQ(DeviceOnPlatform()["reported"]["streamingId"].ToText(), "stream1");
    EXPECT_EQ(EndRun(), "recording1");
    EXPECT_EQ(Remote->CurrentRecordingId(), "recording1");
    EXPECT_THAT(Calls(), ElementsAre("StartStreaming", "StartRecording", "StopRecording", "StopStreaming"));
    EXPECT_EQ(DeviceOnPlatform()["reported"]["streaming"], JsonValue(false));

    // Three notifications give two calls, because the repeated false is not sent again.
    for (const bool active : {false, false, true})
        Await(Remote->NotifyActivityStateAsync(active));
    EXPECT_THAT(Calls(), ElementsAre(R"(ActivityState{"state":"idle"})", R"(ActivityState{"state":"active"})"));
    EXPECT_THAT(Logs.Errors(), IsEmpty());
}

TEST_F(CoordinatorTest, LeavingWaitsForTheRunAndLaterRunsHaveNoRecording)
{
    JoinClass();
    StartRun();
    LeaveClass();
    // The device has left the class, but the run keeps its session until it ends. EndSession then
    // comes last.
    EXPECT_TRUE(Kit->IsRecording());
    EXPECT_EQ(EndRun(), "recording1");
    EXPECT_FALSE(Remote->IsCohortActive());
    EXPECT_EQ(Calls().back(), "EndSession");

    StartRun();
    // The id of the previous recording must not linger in a run that is not recorded.
    EXPECT_EQ(Remote->CurrentRecordingId(), "");
    EXPECT_THAT(Calls(), IsEmpty());
}

TEST_F(CoordinatorTest, ARunThatEndsWhileItIsStartingLeavesNothingRunning)
{
    JoinClass();
    for (const char* step : {"pipeline", "StartStreaming", "StartRecording"}) {
        // The string_view makes this compare the text. Two plain char pointers would compare
        // addresses.
        Kit->Busy = step == std::string_view("pipeline");
        Kit->Hold(step);
        StartRun();
        // Returns while the step is still held, so the end of a run must not wait for its start.
        EndRun();
        Kit->Release();
        // Gives the released start time to go on. It has to notice that its run is over and undo
        // what it had begun.
        Advance(7s);
        EXPECT_FALSE(Kit->IsStreaming()) << step;
        EXPECT_FALSE(Kit->IsRecording()) << step;
    }
}

TEST_F(CoordinatorTest, ARunThatStartsWhileTheLastIsEndingKeepsItsStream)
{
    JoinClass();
    StartRun();
    // Stops the first run's tear-down halfway, so that the second run starts in the middle of it.
    Kit->Hold("StopRecording");
    const auto ending = Remote->NotifyScenarioEndedAsync();
    StartRun();
    Kit->Release();
    // The end reports the recording of its own run, although another run has begun by then.
    EXPECT_EQ(Await(ending), "recording1");
    Settle();
    EXPECT_TRUE(Kit->IsStreaming());
    EXPECT_EQ(Remote->CurrentRecordingId(), "recording2");
}

TEST_F(CoordinatorTest, ADeviceRemovedDuringEnrolmentDoesNotGoLive)
{
    Kit->Hold("StartSession");
    JoinClass();
    LeaveClass();
    // The session comes into being only now, after the class is gone, and has to be given up at
    // once.
    Kit->Release();
    Settle();
    EXPECT_FALSE(Remote->IsCohortActive());
    EXPECT_EQ(Kit->SessionId, "");
}

TEST_F(CoordinatorTest, AFailingStepDoesNotSkipTheRestOfTheTearDown)
{
    JoinClass();
    StartRun();
    LeaveClass();
    // Each number is how many more calls of that step fail. The tear-down still has to reach the
    // end of the session and return the recording's id.
    Kit->Failures = {{"StopRecording", 2}, {"StopStreaming", 2}};
    EXPECT_EQ(EndRun(), "recording1");
    EXPECT_EQ(Kit->SessionId, "");
}

TEST_F(CoordinatorTest, AStreamThatWillNotStartGetsOneTryInANewSession)
{
    JoinClass();
    Kit->Failures["StartStreaming"] = 1;
    StartRun();
    EXPECT_THAT(Calls(), ElementsAre("StartStreaming", "StopStreaming", "EndSession", "StartSession", "StartStreaming",
                                     "StartRecording"));
}

TEST_F(CoordinatorTest, ARefusedStreamReportIsTriedFiveTimes)
{
    JoinClass();
    Fail("UpdateStateStream", R"("type": "error", "message": "No")");
    StartRun();
    // Covers the waits between the attempts, and leaves time in which a sixth would show.
    Advance(20s);
    EXPECT_EQ(Requests("UpdateStateStream").size(), 5u);
    EXPECT_TRUE(Logs.Contains("after 5 attempts — the dashboard may show this device as idle"));
}

TEST_F(CoordinatorTest, AWakeLeavesAStreamAloneThatTheKitHasInHand)
{
    WakeInARun();
    Kit->StreamRecoveryCompleted.Raise(true);
    Advance(1s);
    EXPECT_TRUE(Logs.Contains("WAKE OK — SDK recovered, video flowing [scripted] -- +0ms "));

    Remote->NotifyAppResumed();
    Advance(30s);
    EXPECT_TRUE(Logs.Contains("WAKE OK — no recovery needed"));

    // Busy without video means that the kit is still at work, so the wake is logged as unresolved
    // and the stream is not restarted.
    Kit->Busy = true;
    Kit->HasVideo = false;
    Remote->NotifyAppResumed();
    Advance(40s);
    EXPECT_TRUE(Logs.Contains("WAKE UNRESOLVED"));
    // Nothing has emptied the list since the first wake, so this covers all three.
    EXPECT_THAT(Calls(), IsEmpty());
}

TEST_F(CoordinatorTest, AWakeWithoutVideoRestartsTheStreamAndContinuesTheRecording)
{
    // No video, and the kit is not busy either, which is what allows the restart.
    Kit->HasVideo = false;
    WakeInARun();
    Advance(31s);
    EXPECT_THAT(Calls(), IsEmpty());
    Advance(4s);
    // The restart comes between 31 and 35 seconds after the wake. The recording is paused and not
    // stopped, so it keeps its id across the new stream.
    EXPECT_THAT(Calls(), ElementsAre("PauseRecording", "StopStreaming", "StartStreaming", "ResumeRecording"));
    EXPECT_EQ(Kit->CurrentRecordingId(), "recording1");
    EXPECT_TRUE(Logs.Contains("WAKE FALLBACK DONE — producing=False"));
}

TEST_F(CoordinatorTest, AWakeThatFindsTheSessionGoneRebuildsIt)
{
    WakeInARun();
    Kit->SessionId.clear();
    Kit->StreamRecoveryCompleted.Raise(false);
    // With the session gone the rebuild starts without any advance of the clock, and it replaces
    // the session as well as the stream.
    EXPECT_THAT(Calls(), ElementsAre("PauseRecording", "StopStreaming", "EndSession", "StartSession", "StartStreaming",
                                     "ResumeRecording"));
    EXPECT_EQ(Kit->CurrentRecordingId(), "recording1");
}

TEST_F(CoordinatorTest, TheEndOfTheRunEndsTheWake)
{
    WakeInARun();
    EndRun();
    // Passes the time at which a wake without video would have restarted the stream.
    Advance(40s);
    EXPECT_THAT(Calls(), ElementsAre("StopRecording", "StopStreaming"));
}

TEST_F(CoordinatorTest, AWakeAtTheMenuReplacesTheSessionBeforeTheNextRun)
{
    JoinClass();
    Kit->Failures["StartSession"] = 1;
    Remote->NotifyAppResumed();
    StartRun();
    Advance(2s);
    // StartSession appears twice because the first try fails. The run has to wait for the new
    // session before it streams.
    EXPECT_THAT(Calls(), ElementsAre("EndSession", "StartSession", "StartSession", "StartStreaming", "StartRecording"));

    EndRun();
    Kit->Failures["StartSession"] = 100;
    Remote->NotifyAppResumed();
    Advance(40s);
    // The counter drops by one with each failing call: from 100 to 84 is 16 tries, after which the
    // refresh gives up.
    EXPECT_EQ(Kit->Failures["StartSession"], 100 - 16);
    EXPECT_TRUE(Logs.Contains("MENU REFRESH DONE — sessionId=FAILED"));

    Kit->Failures.clear();
    // Starting the polling again opens a session even after the refresh has given up.
    Devices->StartPolling(Devices->CurrentDevice());
    EXPECT_EQ(Calls().back(), "StartSession");
    EXPECT_NE(Remote->CurrentSessionId(), "");
}

TEST_F(CoordinatorTest, TheTrailIsBoundedAndRaisesAtMostThreeReports)
{
    DiagnosticTrail trail;
    // Writes 81 entries, 0 to 80. The flushed text starts at entry1, so the last 80 are kept.
    for (int entry = 0; entry <= 80; ++entry)
        trail.Diag(fmt::format("entry{}", entry));
    trail.FlushDiag("LONG", false);
    EXPECT_TRUE(Logs.Contains("LONG -- +0ms entry1 | "));

    for (int flush = 0; flush < 5; ++flush) {
        // With "+0ms " in front the entry has 3500 characters, of which 500 are cut and 3000 stay.
        // The exact figure also shows that the flush before it emptied the trail.
        trail.Diag(std::string(3495, 'x'));
        trail.FlushDiag("BAD", true);
    }
    EXPECT_TRUE(Logs.Contains("x …[TRIMMED 500 chars]… x"));
    // Five flushes ask for an error, but only the first three raise one.
    EXPECT_EQ(Logs.Errors().size(), 3u);
}

} // namespace
} // namespace ViviruZI::Testing
