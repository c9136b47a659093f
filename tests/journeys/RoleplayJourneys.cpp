#include "Engine/Graphics/Image.h"
#include "journeys/Journey.h"

#include <fmt/format.h>

namespace ViviruZI::Testing {
namespace {

/// "Talk", whose persona hangs up after one answer, "Clock", which runs to its cap of a minute, "Drop", whose socket
/// breaks off mid-call, and "Echo", whose service warns of an echo.
void RoleplayContent(const TempDirectory& content)
{
    const auto face = Engine::Image(192, 128, {90, 70, 60, 255}).EncodePng();
    const auto write = [&](const char* folder, const char* id, const char* name, int cap, const char* conversation) {
        content.Write(fmt::format("{}/face.png", folder), face);
        content.Write(fmt::format("{}/scenario.json", folder), fmt::format(R"({{
            "id": "{0}01", "draftId": "{0}", "name": "{1}", "kind": "ROLEPLAY", "imageUrl": "face.png",
            "primaryLocale": "EN", "locales": ["EN", "DE"], "directlyAccessible": true, "scenes": [],
            "roleplay": {{"personaName": "Dana", "briefing": "Dana's pallets are late. Own the problem.",
                          "maxDurationSeconds": {2}, "conversation": {3}}},
            "translations": {{"DE": {{"name": "{1} auf Deutsch", "roleplay": {{"briefing": "Danas Paletten sind spät."}}}}}}
        }})",
                                                                           id, name, cap, conversation));
    };
    write("Talk", "9", "Talk", 180, R"({"waitForTraineeSeconds": 1, "hangUp": true})");
    write("Clock", "10", "Clock", 60, R"({"persona": ["Hi."], "hangUp": false, "waitForTraineeSeconds": 600})");
    write("Drop", "11", "Drop", 180, R"({"hangUp": false, "waitForTraineeSeconds": 600, "dropSocketAfterSeconds": 4})");
    write("Echo", "12", "Echo", 180, R"({"hangUp": false, "waitForTraineeSeconds": 600, "warningAfterSeconds": 2,
                                         "warningText": "Echo on the trainee's side: the persona hears itself"})");
}

class Roleplay : public Journey {
protected:
    // The room writes each conversation's audio report at error level, for the crash reports.
    Roleplay() : Journey(RoleplayContent) { ExpectErrorsAbout("[Anam] reason=roleplay-audio"); }

    /// From Home to the introduction card: the details, the microphone and the card.
    void OpenIntroduction(std::string_view name)
    {
        OpenScenario(name);
        Do("wait text=AI roleplay\n click text=Start scenario\n click text=Allow microphone\n wait #roleplay-start");
    }

    /// The platform's role-play attempts, once it has that many that ended.
    JsonValue WaitForEndedAttempts(std::size_t count)
    {
        const auto ended = [&] {
            std::size_t done = 0;
            const auto attempts = Admin("roleplay-attempts");
            for (const auto& attempt : attempts.AsArray())
                done += !attempt["endReason"].IsNull();
            return done;
        };
        WaitFor([&] { return ended() >= count; });
        return Admin("roleplay-attempts");
    }

    void Settle(std::string_view settings) const { _platform.Post("settings", settings); }
};

class RoleplayOn : public Roleplay, public ::testing::WithParamInterface<const char*> {};

TEST_P(RoleplayOn, APersonaWhoHangsUpIsJudgedAndPlayedAgain)
{
    Start(GetParam());
    SignIn();
    OpenIntroduction("Talk");
    Do(R"(wait text=A conversation with Dana
          click #roleplay-start
          wait-log [Anam] the persona asked to hang up
          wait text=Your conversation is being assessed...
          wait-log [roleplay] verdict for
          click #score-play-again
          wait-log [Anam] the persona asked to hang up
          wait text=Your conversation is being assessed...
          wait-log [roleplay] verdict for
          click #score-close
          wait #scenario-details-root)");
    const auto attempts = WaitForEndedAttempts(2);
    ASSERT_EQ(attempts.AsArray().size(), 2u);
    for (const auto& attempt : attempts.AsArray())
        EXPECT_EQ(attempt["endReason"].ToText(), "PERSONA_ENDED");
    EXPECT_THAT(_player->Log(), ::testing::HasSubstr("[roleplay] verdict for "));
}

TEST_P(RoleplayOn, AConversationRunsToItsCap)
{
    Start(GetParam());
    SignIn();
    OpenIntroduction("Clock");
    Do(R"(click #roleplay-start
          wait text=0:50
          wait text=0:35
          wait text=0:20
          wait text=0:05
          wait-log [roleplay] score panel up
          wait-log [roleplay] verdict for
          click #score-close
          wait #scenario-details-root)");
    EXPECT_EQ(WaitForEndedAttempts(1)[0]["endReason"].ToText(), "TIME_UP");
}

INSTANTIATE_TEST_SUITE_P(On, RoleplayOn, ::testing::Values("tablet", "quest"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(Roleplay, RefusalsAreShownWhereTheTraineeIs)
{
    ExpectErrorsAbout("could not start the conversation");
    Start();
    SignIn();
    Settle(R"({"roleplayUnavailable": "BUDGET"})");
    OpenScenario("Talk");
    Do("click text=Start scenario\n click text=Allow microphone");
    Do("wait text=Conversations are not available for this workspace.");

    Settle(R"({"roleplayUnavailable": "FAULT"})");
    Do("click text=Start scenario\n wait #roleplay-start\n click #roleplay-start");
    Do("wait text=Something went wrong starting this conversation.\n click #roleplay-intro-close");
    Do("wait #scenario-details-root");

    // The availability check lets it through, and the start itself says it cannot be played.
    Settle(R"({"roleplayUnavailable": null})");
    Do("click text=Start scenario\n wait #roleplay-start");
    Settle(R"({"roleplayUnavailable": "BUDGET"})");
    Do("click #roleplay-start\n wait text=Conversations are not available for this workspace.");
    Do("click #roleplay-intro-close\n wait #scenario-details-root");
    EXPECT_EQ(Admin("roleplay-attempts").AsArray().size(), 0u);
}

TEST_F(Roleplay, ABusySlotFreesUpAndTheConversationStartsByItself)
{
    Start();
    SignIn();
    Settle(R"({"roleplayUnavailable": "CONCURRENCY"})");
    OpenScenario("Talk");
    Do("click text=Start scenario\n click text=Allow microphone");
    Do("wait text=Many people are practising right now. Your conversation starts automatically as soon as a spot opens "
       "up.\n sleep 11");
    EXPECT_EQ(Admin("roleplay-attempts").AsArray().size(), 0u);
    Settle(R"({"roleplayUnavailable": null})");
    Do(R"(wait-log [roleplay] a slot opened
          wait-log [Anam] the persona asked to hang up
          wait text=Your conversation is being assessed...
          wait-log [roleplay] verdict for
          click #score-close)");
    EXPECT_EQ(WaitForEndedAttempts(1)[0]["endReason"].ToText(), "PERSONA_ENDED");
}

TEST_F(Roleplay, AVerdictThatNeverComesIsSaidSoAndTheTraineeCanLeave)
{
    Start();
    SignIn();
    Settle(R"({"roleplayPendingPolls": 1000})");
    OpenIntroduction("Talk");
    Do(R"(click #roleplay-start
          wait text=Your conversation is being assessed...
          click #score-close
          wait text=Your result is not ready yet
          click text=Keep waiting
          wait-gone text=Your result is not ready yet
          click #score-close
          click text=Close
          wait #scenario-details-root)");
    EXPECT_THAT(_player->Log(),
                ::testing::HasSubstr("[roleplay] the trainee moved on - dropping the wait for the verdict"));
}

TEST_F(Roleplay, AConnectionLostMidCallEndsItAndStillShowsTheVerdict)
{
    ExpectErrorsAbout("[Anam]");
    Start();
    SignIn();
    OpenIntroduction("Drop");
    Do(R"(click #roleplay-start
          wait-log [roleplay] score panel up
          wait-log [roleplay] verdict for
          click #score-close
          wait #scenario-details-root)");
    EXPECT_EQ(WaitForEndedAttempts(1)[0]["endReason"].ToText(), "CONNECTION_LOST");
}

TEST_F(Roleplay, AnEchoIsPointedOutOnceAndTheCloseBarEndsTheCall)
{
    Start();
    SignIn();
    OpenIntroduction("Echo");
    Do(R"(click #roleplay-start
          wait text=We detected an echo
          click text=Got it
          wait-gone text=We detected an echo
          click #roleplay-close
          wait-log [roleplay] score panel up
          wait-log [roleplay] verdict for
          click #score-close
          wait #scenario-details-root)");
    EXPECT_EQ(WaitForEndedAttempts(1)[0]["endReason"].ToText(), "TRAINEE_LEFT");
}

} // namespace
} // namespace ViviruZI::Testing
