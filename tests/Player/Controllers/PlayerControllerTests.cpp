/*
 * Checks the controller that runs a scenario, along with its scoring and its search for missing
 * scenes. The fixture writes scene loads, point changes, opened panels and recorded events into
 * one list, so tests can verify the order in which a single activation causes them. Results are
 * collected apart, because a run must deliver exactly one. The scoring and playability tests need
 * no controller and work through tables of cases.
 */
#include "Player/Controllers/PlayerController.h"

#include "Core/Support/LogCapture.h"
#include "Core/Support/TestLoop.h"
#include "Player/Controllers/Playability.h"
#include "Player/Controllers/Scoring.h"
#include "Player/Support/Authoring.h"

namespace ViviruZI::Testing {
namespace {

using namespace Authoring;
using namespace Player;
using testing::ElementsAre;
using testing::EndsWith;
using testing::Field;

class PlayerControllerTest : public testing::Test {
protected:
    PlayerControllerTest()
    {
        watching += player.OnRequestSceneLoad.Subscribe([this](auto& scene) { notes.push_back("load " + scene.Id); });
        watching +=
            player.OnPointsChanged.Subscribe([this](int total) { notes.push_back(fmt::format("{} pts", total)); });
        watching += player.OnOpenMediaPanel.Subscribe([this](auto&, auto& id) { notes.push_back("panel of " + id); });
        watching += player.OnScenarioEnded.Subscribe([this](auto& result) { results.push_back(result); });
        // Each event is written as kind, scene and answer, so the start of a run, which has
        // neither of the last two, reads "Start /".
        watching += player.OnEventRecorded.Subscribe([this](const EventInputData& event) {
            notes.push_back(fmt::format("{} {}/{}", event.Kind, event.SceneId, event.AnswerId));
        });
    }

    void Start(PlaybackConfig config = {})
    {
        // Scene "a" has slides for "info" but none for "bare", whose link to a media panel
        // therefore leads nowhere. Tests hand elements straight to the controller, so those need
        // not be part of a scene.
        const auto scenario =
            AScenario({AScene("a", {AMediaPanel("info"), AGroup({AButton("bare", ToMediaPanel)})}), AScene("b")});
        player.StartScenario(std::make_shared<PlaybackScenario>(scenario), std::move(config));
    }

    TestLoop loop;
    LogCapture log;
    PlayerController player;
    std::vector<std::string> notes;
    std::vector<PlaybackResult> results;
    Subscriptions watching;
};

TEST_F(PlayerControllerTest, CountsAndRecordsAnElementBeforeActingOnIt)
{
    Start();
    player.HandleElementActivated(AButton("info", ToMediaPanel));
    player.HandleElementActivated(ATimer("late", 5, To("b")));
    // This is handled in scene "b": the points change first, then the choice is recorded under
    // "b", and only then does "a" load.
    player.HandleElementActivated(AButton("back", To("a"), -4));
    player.HandleElementActivated(AButton("done", ToEnding, 10));

    // Points are announced only when an element carries some: 0 - 4 gives -4, and -4 + 10 gives 6.
    EXPECT_THAT(notes, ElementsAre("Start /", "load a", "Click a/info", "panel of info", "Timer a/late", "load b",
                                   "-4 pts", "Choice b/back", "load a", "6 pts", "Choice a/done", "Ending a/"));
    // "a" was loaded twice but counts once.
    EXPECT_EQ(player.ScenesVisited(), 2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].Completed);
    EXPECT_EQ(results[0].TotalPoints, 6);
    // Start, click, timer, two choices and the ending make six.
    EXPECT_EQ(results[0].Events.size(), 6u);
    EXPECT_EQ(results[0].ScenarioDraftId, "draft");
}

TEST_F(PlayerControllerTest, StampsEventsWithTheRunsSettingsAndTimes)
{
    Start({.Quality = EventQuality::High, .Control = EventControl::Mouse, .UserId = "7", .VoiceControlActive = true});
    // The clock moves only here, so the times compared below can be exact.
    loop.Advance(3s);
    player.HandleElementActivated(AButton("done", ToEnding), true);

    const auto& events = results.at(0).Events;
    const auto& choice = events.at(1);
    EXPECT_EQ(std::tie(choice.ScenarioId, choice.UserId), std::tuple("scenario", "7"));
    EXPECT_EQ(std::tie(choice.Quality, choice.Control), std::tuple(EventQuality::High, EventControl::Mouse));
    EXPECT_TRUE(choice.IsVoiceEnabled && choice.IsSelectedWithVoice);
    // The voice mark belongs to the choice and is not passed on to the ending that it causes.
    EXPECT_FALSE(events.at(2).IsSelectedWithVoice);
    // An event's StartedAt is the start of the run, not the moment at which the scene or element
    // appeared.
    EXPECT_EQ(choice.StartedAt, events[0].RecordedAt);
    EXPECT_EQ(choice.RecordedAt, choice.StartedAt + 3s);
    EXPECT_NE(choice.Uuid, events[0].Uuid);
}

TEST_F(PlayerControllerTest, ARunHasOneResultAndARestartBeginsAfresh)
{
    Start();
    player.HandleElementActivated(AButton("go", To("b"), 5));
    player.Abort();
    // The second abort and the element after it meet a run that is already over, so they add no
    // result.
    player.Abort();
    player.HandleElementActivated(AButton("done", ToEnding, 5));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].Completed);
    EXPECT_EQ(notes.back(), "Abort b/");

    notes.clear();
    Start();
    EXPECT_THAT(notes, ElementsAre("Start /", "load a"));
    // The 5 points of the aborted run are not carried over.
    EXPECT_EQ(player.TotalPoints(), 0);
    EXPECT_EQ(player.ScenesVisited(), 1);
    player.Abort();
    // Only the new run's start and abort are in its result.
    EXPECT_EQ(results.at(1).Events.size(), 2u);
}

TEST_F(PlayerControllerTest, BrokenLinksLeaveTheRunWhereItIs)
{
    // Before a start there is no scene to replay or go to. These calls must leave no trace, as the
    // notes below begin with the start.
    player.ReplayCurrentScene();
    player.GoToScene("a");
    Start();
    player.HandleElementActivated(AButton("lost", To("nowhere")));
    player.HandleElementActivated(AButton("bare", ToMediaPanel));
    player.ReplayCurrentScene();

    // Both broken links are still recorded as events, and the replay shows that "a" is still the
    // current scene.
    EXPECT_THAT(notes, ElementsAre("Start /", "load a", "Choice a/lost", "Click a/bare", "load a"));
    EXPECT_THAT(log.Warnings(), ElementsAre(EndsWith("[PlayerController] Scene 'nowhere' not found in scenario"),
                                            EndsWith("OpenMediaPanel — no slides found for element bare")));
}

TEST_F(PlayerControllerTest, ARandomLinkReachesEveryCandidateAndEndsTheRunWithoutOne)
{
    Start();
    // Starting has already loaded "a", which would otherwise satisfy half of the check on its own.
    notes.clear();
    // If both scenes are equally likely, the chance that 64 draws miss one of them is 2 in 2^64.
    for (int draw = 0; draw < 64; ++draw)
        player.HandleElementActivated(AButton("dice", {ElementActionType::RandomScene, "", {"a", "b"}}));
    EXPECT_THAT(notes, testing::IsSupersetOf({"load a", "load b"}));

    // With no candidates there is nowhere to go, and the run counts as completed, not aborted.
    player.HandleElementActivated(AButton("dice", {ElementActionType::RandomScene}));
    EXPECT_THAT(results, ElementsAre(Field(&PlaybackResult::Completed, true)));
}

TEST_F(PlayerControllerTest, AListenerThatThrowsDoesNotStopTheRun)
{
    watching += player.OnEventRecorded.Subscribe([](auto&) { throw std::runtime_error("full"); });
    Start();
    player.HandleElementActivated(AButton("done", ToEnding));

    // The listener throws for the start, the choice and the ending alike, yet all three are kept.
    EXPECT_EQ(results.at(0).Events.size(), 3u);
    EXPECT_TRUE(log.Contains("[player] OnEventRecorded subscriber threw: full"));
}

TEST(ScoringTest, ATotalFallsInItsBandOrTheNearest)
{
    using enum ScoringSystemKind;
    // The bands are out of order on purpose of the check: the result must not depend on their
    // position.
    const std::vector<EndingSettingData> bands{{5, 2, "five"}, {10, 3, "ten"}, {0, 1, "none"}};
    // Between two bands the system decides the direction: 7 lies between 5 and 10, so Subtract
    // goes up to "ten" and Add goes down to "five". Totals beyond either end take the outermost
    // band. Where no band applies the stars are -1, and only the disabled system gives its own
    // text.
    const struct {
        std::optional<ScoringSystemData> Scoring;
        int Total, Stars;
        std::string Description;
    } cases[] = {
        {{{Subtract, "", bands}}, 5, 2, "five"},
        {{{Subtract, "", bands}}, 7, 3, "ten"},
        {{{Subtract, "", bands}}, 12, 3, "ten"},
        {{{Subtract, "", bands}}, -3, 1, "none"},
        {{{Add, "", bands}}, 5, 2, "five"},
        {{{Add, "", bands}}, 7, 2, "five"},
        {{{Add, "", bands}}, 12, 3, "ten"},
        {{{Add, "", bands}}, -3, 1, "none"},
        {{{Disabled, "Thanks", bands}}, 7, -1, "Thanks"},
        {{{Add, "Thanks", std::vector<EndingSettingData>()}}, 7, -1, ""},
        {std::nullopt, 7, -1, ""},
    };
    for (const auto& [scoring, total, stars, description] : cases) {
        const Rating rating = RatePoints({.ScoringSystem = scoring}, total);
        EXPECT_EQ(std::tie(rating.Stars, rating.Description), std::tie(stars, description)) << total << " points";
    }
}

TEST(PlayabilityTest, AScenarioThatCanReachAMissingSceneIsTold)
{
    const auto random = [](std::vector<std::string> ids) {
        return ElementAction{.Type = ElementActionType::RandomScene, .RandomSceneIds = std::move(ids)};
    };
    auto startless = AScenario({AScene("a")});
    startless.StartSceneId = "gone";
    // No reason means that every link leads to a scene that exists. The first case shows that a
    // button without an action and a random link without candidates are also accepted.
    const struct {
        PlaybackScenario Scenario;
        std::optional<std::string> Reason;
    } cases[] = {
        {AScenario({AScene("a", {AGroup({AButton("on", To("b")), ATimer("t", 1, random({"a", "b"}))})}),
                    AScene("b", {AGroup({AButton("end", ToEnding), AButton("none"), AButton("roll", random({}))})})}),
         std::nullopt},
        {PlaybackScenario{.StartSceneId = "a"}, "it has no scenes"},
        {startless, "its start scene 'gone' is missing"},
        {AScenario({AScene("a", {AGroup({AButton("on", To("b"))})}), AScene("b", {AGroup({AButton("off", To("c"))})})}),
         "'off' of scene 'b' leads to the missing scene 'c'"},
        {AScenario({AScene("a", {AGroup({AButton("roll", random({"a", "z"}))})})}),
         "'roll' of scene 'a' leads to the missing scene 'z'"},
    };
    for (const auto& [scenario, reason] : cases)
        EXPECT_EQ(FindMissingScene(scenario), reason);
}

} // namespace
} // namespace ViviruZI::Testing
