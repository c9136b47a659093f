/*
 * Plays whole role-play conversations through a room against a local platform and checks three
 * things: the reason the callbacks receive, whether the room stays held afterwards, and which
 * shell calls were made in which order. Four tests share a fixture that starts an attempt and
 * opens the room with a recording shell; the last builds the same pieces by hand with no shell.
 * Time moves only while a test runs the call, so callbacks arrive inside those waits. The exact
 * call lists also prove absence: a second suspension or an unexpected landscape change would fail
 * them.
 */
#include "Application/Support/ConversationCall.h"

#include "AiConversation/Stage/AiConversationStage.h"
#include "Application/Presentation/Screens/Roleplay/AiConversationExperiment.h"
#include "Application/Presentation/Screens/Roleplay/IRoleplayShell.h"
#include "Core/Support/LogCapture.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

using AiConversation::AiConversationStage;
using Application::AiConversationExperiment;
using testing::ElementsAre;

/// The application around the room, as far as the room can tell: what it was asked to do, in order.
struct RecordingShell : Application::IRoleplayShell {
    // Runs the continuation at once and records nothing, so a microphone request neither holds up
    // the opening nor shows in the call lists.
    void EnsureMicrophone(Continuation next) override { next(); }
    void PrepareLandscape(Continuation behindTheCover) override { Did("landscape", behindTheCover); }
    void FadeMenuOut(float, Continuation behindTheCover) override { Did("menu out", behindTheCover); }
    void SuspendCurrentScreen() override { Calls.push_back("suspend"); }
    void ResumeCurrentScreen() override { Calls.push_back("resume"); }
    void EnterPlayerMode(bool) override { Calls.push_back("player mode"); }
    void ExitPlayerMode(float) override { Calls.push_back("menu in"); }
    void FinishLandscapeEntry() override {}
    void RestoreOrientation(Continuation next) override { next(); }
    void ApplyPopupStyles(Toolkit::Ref<>) override {}

    // Records the step before running its continuation, so that whatever the continuation asks for
    // lands after it. That is how "menu out" comes to stand before "suspend" in the lists. The
    // continuation runs inline, which means a fade takes no time here.
    void Did(std::string what, const Continuation& next)
    {
        Calls.push_back(std::move(what));
        next();
    }

    std::vector<std::string> Calls;
};

/// A role-play opened through the room against the stand-ins, with the end callback that the test gives.
struct RoomCall {
    explicit RoomCall(const std::string& script)
        : Call(script), Attempt(Call.Start()), Room(std::make_shared<AiConversationExperiment>(Shell, Call.ApiBase()))
    {
    }

    // Ends whatever a test left open, for instance after a failed assertion. Closing the stage
    // leaves its teardown to the end of the frame, so some frames have to run before the room is
    // left. Leaving a room that the test has already left adds no shell calls.
    ~RoomCall()
    {
        if (auto* stage = AiConversationStage::Current())
            stage->Close();
        Call.RunFor(std::chrono::milliseconds(50));
        Room->LeaveRoom();
    }

    // Opens the room with the attempt that the fixture started. The result is false if a
    // conversation is already open. A further attempt has a token of its own and must call
    // OpenRoleplay directly.
    bool Open(AiConversationExperiment::EndedCallback onEnded, AiConversationExperiment::EndedCallback onSettled = {})
    {
        return Room->OpenRoleplay(nullptr, nullptr, Attempt.SessionToken, Attempt.MaxDurationSeconds,
                                  std::move(onEnded), "", std::move(onSettled));
    }

    // The order of these members matters, since they are initialised from top to bottom: the log
    // capture before anything that may log, the call before the attempt that it starts, and the
    // shell before the room that takes it. Destruction runs the other way, so the room's pointer
    // goes before the call.
    LogCapture Logs;
    ConversationCall Call;
    ConversationCall::Attempt Attempt;
    std::shared_ptr<RecordingShell> Shell = std::make_shared<RecordingShell>();
    std::shared_ptr<AiConversationExperiment> Room;
};

TEST(RoleplayRoomTests, APersonaWhoHangsUpIsReportedAsSuchAndTheRoomIsHeldForTheVerdict)
{
    // Waits just one second for the trainee, so that the persona's hang-up comes quickly and
    // without any help from the test.
    RoomCall room(R"({"waitForTraineeSeconds": 1})");
    std::vector<RoleplayEndReason> endings;
    ASSERT_TRUE(room.Open([&](RoleplayEndReason reason) {
        endings.push_back(reason);
        // The stage is gone by now, and no other is open: the callback may start the next attempt.
        EXPECT_FALSE(room.Room->IsOpen());
    }));
    EXPECT_TRUE(room.Room->Busy());
    // The refused opening must leave the first conversation alone; the single ending expected
    // below comes from the first callback.
    EXPECT_FALSE(room.Open([](RoleplayEndReason) {})) << "a second conversation while one is open";

    room.Call.RunUntil([&] { return !endings.empty(); });
    // Runs on for a moment after the first ending, so that a second report would be in the list
    // when it is compared.
    room.Call.RunFor(std::chrono::milliseconds(100));
    EXPECT_THAT(endings, ElementsAre(RoleplayEndReason::PersonaEnded));
    EXPECT_TRUE(room.Room->RoomHeld());
    EXPECT_FALSE(room.Room->Busy());
    // There is no "menu in" and no "resume" yet: the ended conversation leaves the player in the
    // room until LeaveRoom is called.
    EXPECT_THAT(room.Shell->Calls, ElementsAre("menu out", "suspend", "player mode"));

    room.Room->LeaveRoom();
    EXPECT_FALSE(room.Room->RoomHeld());
    EXPECT_THAT(room.Shell->Calls, ElementsAre("menu out", "suspend", "player mode", "menu in", "resume"));
}

TEST(RoleplayRoomTests, AHangUpIsHeardBeforeTheGoodbyeAndTheEndFollowsWithTheSameReason)
{
    RoomCall room(R"({"waitForTraineeSeconds": 1})");
    std::vector<std::pair<std::string, RoleplayEndReason>> heard;
    ASSERT_TRUE(room.Open([&](RoleplayEndReason reason) { heard.emplace_back("ended", reason); },
                          [&](RoleplayEndReason reason) {
                              // Runs while the stage is still open and before the hang-up is
                              // logged, which separates this callback from the end callback that
                              // follows once the stage is gone.
                              heard.emplace_back("settled", reason);
                              EXPECT_TRUE(room.Room->IsOpen());
                              EXPECT_FALSE(room.Logs.Contains("[Anam] hanging up")) << "the goodbye is to come";
                          }));
    room.Call.RunUntil([&] { return heard.size() == 2; });
    room.Call.RunFor(std::chrono::milliseconds(100));
    EXPECT_THAT(heard, ElementsAre(std::pair{"settled", RoleplayEndReason::PersonaEnded},
                                   std::pair{"ended", RoleplayEndReason::PersonaEnded}));
}

TEST(RoleplayRoomTests, ALeaveAskedForByTheEndCallbackGivesTheMenuBack)
{
    // With the hang-up turned off and ten minutes to wait for the trainee, the persona does not
    // end the conversation within the test, so the ending can come only from Close.
    RoomCall room(R"({"hangUp": false, "waitForTraineeSeconds": 600})");
    std::vector<RoleplayEndReason> endings;
    std::vector<RoleplayEndReason> settled;
    ASSERT_TRUE(room.Open(
        [&](RoleplayEndReason reason) {
            endings.push_back(reason);
            // What the details screen does when it cannot show the verdict: the room must not keep the trainee.
            room.Room->LeaveRoom();
        },
        [&](RoleplayEndReason reason) { settled.push_back(reason); }));
    // The stage may exist before its session does, so both are awaited before the conversation is
    // given two seconds to run.
    room.Call.RunUntil([] { return AiConversationStage::Current() && AiConversationStage::Current()->Session(); });
    room.Call.RunFor(std::chrono::seconds(2));
    AiConversationStage::Current()->Close();
    EXPECT_FALSE(room.Room->IsOpen()) << "closing takes the stage away at once";
    EXPECT_TRUE(endings.empty()) << "the teardown, and with it the callback, waits for the frame's end";

    room.Call.RunUntil([&] { return !endings.empty(); });
    EXPECT_THAT(endings, ElementsAre(RoleplayEndReason::TraineeLeft));
    // Closing by hand reports to the settled callback too, once and with the same reason as the
    // end.
    EXPECT_THAT(settled, ElementsAre(RoleplayEndReason::TraineeLeft));
    EXPECT_FALSE(room.Room->RoomHeld());
    EXPECT_THAT(room.Shell->Calls, ElementsAre("menu out", "suspend", "player mode", "menu in", "resume"));
}

TEST(RoleplayRoomTests, TheNextConversationRunsInTheHeldRoomAndLeavingItResumesTheScreenOnce)
{
    RoomCall room(R"({"waitForTraineeSeconds": 1})");
    std::vector<RoleplayEndReason> endings;
    const auto onEnded = [&](RoleplayEndReason reason) { endings.push_back(reason); };
    ASSERT_TRUE(room.Open(onEnded));
    room.Call.RunUntil([&] { return endings.size() == 1; });
    ASSERT_TRUE(room.Room->RoomHeld());

    // Play again: a new attempt in the room as it stands, with no second fade, suspension or player mode.
    const auto again = room.Call.Start();
    // Goes past the fixture's Open, which would send the first attempt's token again.
    ASSERT_TRUE(room.Room->OpenRoleplay(nullptr, nullptr, again.SessionToken, again.MaxDurationSeconds, onEnded, ""));
    EXPECT_TRUE(room.Room->IsOpen());
    EXPECT_TRUE(room.Room->RoomHeld());
    room.Call.RunUntil([&] { return endings.size() == 2; });
    EXPECT_THAT(endings, ElementsAre(RoleplayEndReason::PersonaEnded, RoleplayEndReason::PersonaEnded));
    EXPECT_TRUE(room.Room->RoomHeld());
    EXPECT_THAT(room.Shell->Calls, ElementsAre("menu out", "suspend", "player mode"));

    room.Room->LeaveRoom();
    // The second call finds the room already left and must add nothing, so the list below has one
    // "menu in" and one "resume".
    room.Room->LeaveRoom();
    EXPECT_FALSE(room.Room->RoomHeld());
    EXPECT_THAT(room.Shell->Calls, ElementsAre("menu out", "suspend", "player mode", "menu in", "resume"));
}

TEST(RoleplayRoomTests, ARoomWithoutAShellEndsTheConversationButIsNotHeld)
{
    // Built without the fixture, which would supply a shell. The conversation must still run to
    // its end and report its reason, but with no shell the room is not held afterwards.
    ConversationCall call(R"({"waitForTraineeSeconds": 1})");
    const auto attempt = call.Start();
    const auto room = std::make_shared<AiConversationExperiment>(nullptr, call.ApiBase());
    std::vector<RoleplayEndReason> endings;
    ASSERT_TRUE(room->OpenRoleplay(
        nullptr, nullptr, attempt.SessionToken, attempt.MaxDurationSeconds,
        [&](RoleplayEndReason reason) { endings.push_back(reason); }, ""));
    EXPECT_TRUE(room->IsOpen()) << "without a shell the stage opens at once";
    call.RunUntil([&] { return !endings.empty(); });
    EXPECT_THAT(endings, ElementsAre(RoleplayEndReason::PersonaEnded));
    EXPECT_FALSE(room->RoomHeld());
    EXPECT_FALSE(room->Busy());
}

} // namespace
} // namespace ViviruZI::Testing
