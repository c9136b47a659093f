/*
 * Runs a small test scenario in a simulated player and works the author's test tools as a user
 * would, by touch, keys and wheel on a flat screen and by controller in a headset. The flat tests
 * use a toolbar with overlays for search and graph, the headset tests a panel that stands in the
 * scene around the viewer. Both kinds of tools move the same player and write to a history, which
 * the tests read back as short lines. Many steps start animations or are shown a frame later, so
 * the tests advance the engine before they look at the result. Elements are found by selector,
 * which ties the tests to the names and classes in the tools' layout.
 */
#include "Engine/Input/Input.h"
#include "Engine/Math/Rotations.h"
#include "Player/Support/Authoring.h"
#include "Player/Support/TestRun.h"
#include "Player/TestMode/SceneGraphOverlay.h"
#include "Player/TestMode/SceneSearchOverlay.h"
#include "Player/TestMode/TestPanelVR.h"
#include "Player/TestMode/TestToolbar2D.h"
#include "Player/TestMode/TestTools.h"
#include "Toolkit/Panels/Document.h"
#include "Toolkit/Panels/Panel.h"
#include "XR/Support/TestRig.h"

#include <fmt/format.h>

namespace ViviruZI::Player::TestMode {
namespace {

using namespace Testing;
using namespace Testing::Authoring;
using Engine::Vec2;
using testing::ElementsAre;

// Adds to an authored scene the number and name by which the tools show and search it.
PlaybackScene Named(const std::string& id, int number, const std::string& name, std::vector<PlaybackGroup> groups)
{
    auto scene = AScene(id, std::move(groups));
    scene.Number = number;
    scene.Name = name;
    return scene;
}

/// Four scenes: a question whose answers lead on, a hall, a doctor's room and an ending.
PlaybackScenario Draft()
{
    // Element 0 is the tooltip, so the answers that get the letters A and B are elements 1 and 2.
    auto question =
        AGroup({ATooltip("Where to?"), AButton("To the hall", To("hall"), 2), AButton("To the doctor", To("doctor"))});
    question.Layout = LayoutType::MultipleChoice;
    question.Elements[1].Label->Letter = "A";
    question.Elements[2].Label->Letter = "B";
    // The numbers 1, 3, 13 and 30 let a search for 3 match three scenes. One name has capital and
    // small umlauts for the case test, and the yard has neither a name nor elements.
    auto scenario = AScenario({Named("start", 1, "Entrance", {question}),
                               Named("hall", 3, "Main Hall", {AGroup({AButton("Finish", ToEnding, 1)})}),
                               Named("doctor", 13, "ÄRZTLICHE Prüfung", {AGroup({AButton("Back", To("start"))})}),
                               Named("yard", 30, "", {})});
    scenario.Testing = true;
    scenario.ScoringSystem = ScoringSystemData{.Kind = ScoringSystemKind::Add};
    return scenario;
}

// Shorter than a full history line: a flow entry shows just the number of the scene it left and
// the element's label, newest entry first.
std::vector<std::string> Lines(const TestHistory& history)
{
    std::vector<std::string> lines;
    for (const auto& entry : history.Entries())
        lines.push_back(
            entry.Kind == HistoryKind::Flow
                ? fmt::format("{} {}", entry.FromSceneNumber, *entry.ElementLabel)
                : fmt::format("{} > {} {}", entry.FromSceneNumber, entry.ToSceneNumber, JumpName(entry.Kind)));
    return lines;
}

class FlatToolsTest : public testing::Test {
protected:
    FlatToolsTest()
    {
        // Waits for the first answer before a test begins, so that the start scene is up when the
        // tools are used.
        run.Start(Draft());
        run.Await("To the hall");
    }

    TestTools& Tools() { return *run.Host().TestTools(); }
    const TestHistory& History() { return Tools().Toolbar()->History(); }
    std::string Scene() { return run.State().CurrentScene()->Id; }
    void Tap(std::string_view selector) { run.Select(TestRun::Find(selector)); }
    // Turns a point in the element's own layout units into a screen point, by way of its share of
    // the layout size. For a card laid out at 280 by 120 and drawn at 140 by 60, the local point
    // 40, 30 lands 20 to the right of and 15 below the box's corner. This keeps presses on target
    // at any zoom. An element without a screen rectangle makes value() throw.
    Vec2 ScreenPointOf(const Toolkit::Ref<>& element, Vec2 local)
    {
        const auto box = Toolkit::Document::Of(element)->ScreenRect(element).value();
        return box.Position() + local / element->Layout().Size() * box.Size();
    }

    TestRun run{Means::Touch, {960, 540}};
};

TEST_F(FlatToolsTest, TheButtonsGoHomeAndBackAndTheCardsFollowTheRun)
{
    ASSERT_TRUE(Tools().Toolbar());
    EXPECT_TRUE(TestRun::Find(".test-toolbar__round-btn--disabled"));
    // Moves the player directly, without a mark, so this jump gets no line below although the back
    // button can use it.
    run.State().GoToScene("doctor");
    run.Engine().Step();
    EXPECT_EQ(TestRun::Find("#test-scene-card")->Get<Toolkit::Label>(".test-toolbar__card-value")->Text(), "13");

    Tap("#test-home");
    EXPECT_EQ(Scene(), "start");
    run.Engine().Step();
    // The player stands on the start scene again and still no button is disabled, so being at home
    // disables nothing. What was disabled at first had to do with the empty way back.
    EXPECT_FALSE(TestRun::Find(".test-toolbar__round-btn--disabled"));
    Tap("#test-back");
    EXPECT_EQ(Scene(), "doctor");
    EXPECT_THAT(Lines(History()), ElementsAre("1 > 13 Back button", "13 > 1 Home button"));

    // The pill folds everything but itself and the buttons.
    Tap("#test-pill");
    run.Engine().Step();
    EXPECT_FALSE(TestRun::Find(".test-toolbar__sections")->IsDisplayed());
}

TEST_F(FlatToolsTest, AGoButtonActsAsTheAuthorWouldAndRebuildsTheListThatHoldsIt)
{
    Tap("#test-elements-card");
    Tap("#test-points-card");
    run.Engine().Step();
    // Searching from the card's parent also finds buttons that sit beside the card. The two found
    // belong to the answers, as the question's tooltip has none.
    const auto goes = TestRun::Find("#test-elements-card")->Parent()->FindAll(".test-toolbar__element-go-btn");
    ASSERT_EQ(goes.size(), 2u);
    EXPECT_EQ(TestRun::Find(".test-toolbar__points-badge-label")->Get<Toolkit::Label>("*")->Text(), "2");
    run.Select(goes[1]);
    EXPECT_EQ(Scene(), "doctor");
    // The list is rebuilt for the new scene during this frame, so the buttons have to be looked up
    // again rather than taken from the earlier result.
    run.Engine().Step();
    EXPECT_THAT(Lines(History()), ElementsAre("1 B. To the doctor"));
    // The go button counts as a given answer, not as a bare jump: the run reports it, and the
    // history shows a flow line instead of a jump.
    EXPECT_THAT(run.Answers, ElementsAre("To the doctor"));
    // The list now holds the doctor's one element, which leads back.
    const auto back = TestRun::Find("#test-elements-card")->Parent()->FindAll(".test-toolbar__element-go-btn");
    ASSERT_EQ(back.size(), 1u);
    run.Select(back[0]);
    EXPECT_EQ(Scene(), "start");
    EXPECT_EQ(TestRun::Find(".test-toolbar__history-row")->Find<Toolkit::Label>(".test-toolbar__element-label")->Text(),
              "Back");
}

TEST_F(FlatToolsTest, SearchFiltersByNumberAndNameAndItsJumpIsMarked)
{
    Tap("#test-search");
    auto* search = Tools().Search();
    ASSERT_TRUE(search);
    // The overlay holds the run still and hides the toolbar while it is open. Both are undone once
    // it has closed.
    EXPECT_TRUE(run.Timeline().IsPaused());
    EXPECT_FALSE(TestRun::Find(".test-toolbar")->IsDisplayed());
    const auto shown = [&] {
        std::vector<int> numbers;
        for (const auto* scene : search->ShownScenes())
            numbers.push_back(scene->Number);
        return numbers;
    };
    EXPECT_THAT(shown(), ElementsAre(1, 3, 13, 30));
    // The field has the focus once the opening animation is over.
    run.Engine().Advance(400ms);
    const auto field = TestRun::Find("#scene-search")->Find<Toolkit::TextField>("#scene-search-field");
    EXPECT_TRUE(field->HasFocus());
    for (const auto& [filter, numbers] : std::vector<std::pair<std::string, std::vector<int>>>{
             {"3", {3, 13, 30}}, {"hall", {3}}, {"ärztliche prü", {13}}, {"  ", {1, 3, 13, 30}}, {"scene", {}}}) {
        field->SetValue(filter);
        run.Engine().StepFrames(2);
        EXPECT_EQ(shown(), numbers) << filter;
        // A filter that matches nothing says so, instead of leaving the card empty.
        const auto empty = TestRun::Find("#scene-search")->Get<Toolkit::Label>("#scene-search-empty");
        EXPECT_EQ(empty->IsDisplayed(), numbers.empty()) << filter;
        if (numbers.empty())
            EXPECT_EQ(empty->PlainText(), "No scene matches “" + filter + "”.");
    }

    field->SetValue("");
    run.Engine().StepFrames(2);
    // With the filter empty again, the rows follow the scene numbers 1, 3, 13 and 30, so index 2
    // is the doctor's room.
    run.Select(TestRun::Find("#scene-search-list")->FindAll(".test-toolbar__search-row").at(2));
    EXPECT_EQ(Scene(), "doctor");
    run.Engine().Advance(300ms);
    EXPECT_FALSE(Tools().Search());
    EXPECT_FALSE(run.Timeline().IsPaused());
    EXPECT_TRUE(TestRun::Find(".test-toolbar")->IsDisplayed());
    EXPECT_THAT(Lines(History()), ElementsAre("1 > 13 Search panel"));

    // Closed without a choice, it leaves no mark on the next scene change.
    Tap("#test-search");
    run.Engine().Step();
    Tap("#scene-search-close");
    // A second closing tap while the overlay may still be fading must do no harm.
    Tap("#scene-search-backdrop");
    run.Engine().Advance(300ms);
    EXPECT_FALSE(Tools().Search());
    // The list of lines stays as it was, since an unmarked jump is not recorded. A mark left
    // behind by the closed search would add a second search line here.
    run.State().GoToScene("hall");
    EXPECT_THAT(Lines(History()), ElementsAre("1 > 13 Search panel"));
}

TEST_F(FlatToolsTest, TheGraphJumpsOnATapButNotOnADragAndZoomsWithinItsLimits)
{
    Tap("#test-graph");
    auto graph = Tools().Graph();
    ASSERT_TRUE(graph);
    EXPECT_TRUE(run.Timeline().IsPaused());
    EXPECT_FALSE(TestRun::Find(".test-toolbar")->IsDisplayed());
    run.Engine().Advance(500ms);
    EXPECT_EQ(graph->Zoom(), 1);
    // Centred on the current scene.
    const auto& start = graph->Placement().Positions.at("start");
    // A position is the card's top left corner and 140 is half its width. Panel coordinates are
    // the pan plus the map point times the zoom, and the zoom is left out here because it is 1.
    const Vec2 middle = graph->Pan() + (start + Vec2(140, graph->Graph().Find("start")->Height / 2));
    EXPECT_NEAR(middle.x, graph->Panel()->Width() / 2, 0.5);
    EXPECT_NEAR(middle.y, graph->Panel()->Height() / 2, 0.5);

    const auto card = TestRun::Find("#node-hall");
    const Vec2 at = ScreenPointOf(card, {40, 30});
    const Vec2 pan = graph->Pan();
    // Twelve pixels are beyond the reach of a tap, so the map moves by exactly that much and the
    // press on the card is not taken as a choice.
    run.Engine().Drag(at, at + Vec2(12, 0), 4);
    EXPECT_EQ(graph->Pan(), pan + Vec2(12, 0));
    EXPECT_EQ(Scene(), "start");
    ASSERT_EQ(Tools().Graph(), graph);

    const auto zoomIn = TestRun::Find("#scene-graph-nav")->FindAll(".scene-graph__nav-btn")[1];
    // Each press multiplies the zoom by 1.4. The fourth would give about 3.84 and is held at the
    // upper limit of 3.
    for (const float expected : {1.4f, 1.96f, 2.744f, 3.0f}) {
        run.Select(zoomIn);
        run.Engine().Advance(300ms);
        EXPECT_NEAR(graph->Zoom(), expected, 1e-4);
    }
    // Each animation gets time to end before the next request. The second asks for less than the
    // first, and the zoom stops exactly at the lower limit.
    graph->AnimateZoom(0.2f);
    run.Engine().Advance(300ms);
    graph->AnimateZoom(0.2f * 0.7f);
    run.Engine().Advance(300ms);
    EXPECT_FLOAT_EQ(graph->Zoom(), SceneGraphOverlay::MinZoom);

    // A press that travels at most eight pixels is a tap: the player goes to the card's scene and the graph closes.
    const Vec2 on = ScreenPointOf(TestRun::Find("#node-hall"), {10, 10});
    run.Engine().Drag(on, on + Vec2(5, 5), 3);
    EXPECT_EQ(Scene(), "hall");
    // The overlay is given up at once, but its element stays in the tree until the fade is over.
    EXPECT_FALSE(Tools().Graph());
    run.Engine().Advance(300ms);
    EXPECT_FALSE(TestRun::Find("#scene-graph"));
    EXPECT_FALSE(run.Timeline().IsPaused());
    EXPECT_THAT(Lines(Tools().Toolbar()->History()), ElementsAre("1 > 3 Flow panel"));
}

// The keys reach the scenes as taps do: Tab comes to a card, the arrows go on from card to card with the map keeping
// the card that they reach in the middle, and Enter goes to its scene.
TEST_F(FlatToolsTest, TheKeysGoFromCardToCardOfTheGraphAndEnterGoesToTheScene)
{
    Tap("#test-graph");
    const auto graph = Tools().Graph();
    ASSERT_TRUE(graph);
    run.Engine().Advance(500ms);
    // Half a second after each key lets the map finish its move before a position is compared.
    const auto press = [&](Engine::Key code) {
        Engine::Input::Current().Post(Engine::KeyEvent{.Code = code});
        run.Engine().Advance(500ms);
    };
    // Cuts the five characters of "node-" from the focused element's name, which leaves the scene
    // id. The result is empty when the focus is nowhere or on something other than a card.
    const auto focused = [&] {
        const auto element = graph->Panel()->GetPanel()->Focused();
        return element && element->Name().starts_with("node-") ? element->Name().substr(5) : std::string();
    };
    const auto middleOf = [&](const std::string& id) {
        return graph->Pan() +
               (graph->Placement().Positions.at(id) + Vec2(140, graph->Graph().Find(id)->Height / 2)) * graph->Zoom();
    };
    press(Engine::Key::Tab);
    // Which card Tab reaches first is left open. The test asks just that Down leads to another
    // card and Up back to the first.
    const std::string first = focused();
    ASSERT_FALSE(first.empty()) << "Tab reaches a card";
    press(Engine::Key::Down);
    const std::string next = focused();
    ASSERT_FALSE(next.empty());
    EXPECT_NE(next, first);
    EXPECT_NEAR(middleOf(next).x, graph->Panel()->Width() / 2, 0.5) << "the map follows the keys";
    EXPECT_NEAR(middleOf(next).y, graph->Panel()->Height() / 2, 0.5);
    press(Engine::Key::Up);
    EXPECT_EQ(focused(), first);
    press(Engine::Key::Down);
    press(Engine::Key::Enter);
    EXPECT_EQ(Scene(), next);
    EXPECT_FALSE(Tools().Graph());
}

TEST_F(FlatToolsTest, AGraphThatIsFadingOutEndsWithItsRun)
{
    Tap("#test-graph");
    run.Engine().Advance(300ms);
    const Vec2 on = ScreenPointOf(TestRun::Find("#node-hall"), {10, 10});
    run.Engine().Drag(on, on + Vec2(5, 5), 3);
    ASSERT_FALSE(Tools().Graph());
    // The state under test: the tools no longer hold the graph, yet its element is still on screen
    // and could take a press.
    ASSERT_TRUE(TestRun::Find("#scene-graph"));

    // A card tapped while the graph fades would send the old run's player to its scene.
    run.Start(Draft());
    // Starting a run must remove the fading graph at once, without waiting for a frame or for the
    // animation.
    EXPECT_FALSE(TestRun::Find("#scene-graph"));
    run.Engine().Step();
    // Presses where the old card stood. No expectation follows, as the point is that the press
    // runs through without touching the ended run.
    run.Engine().Drag(on, on + Vec2(5, 5), 3);
    run.Engine().Advance(300ms);
}

TEST_F(FlatToolsTest, TheWheelPansWithAKeyAndZoomsWithoutAndCloseJumpsNowhere)
{
    Tap("#test-graph");
    run.Engine().Advance(500ms);
    auto graph = Tools().Graph();
    const Vec2 pan = graph->Pan();
    // Sends the same wheel step of 3 with different keys. Shift turns it into a sideways pan of 6,
    // control into one of 6 along the height, and without a key it takes the zoom from 1 to 0.85.
    const auto wheel = [&](bool shift, bool control) {
        Toolkit::PointerWheelEvent event;
        event.Delta = {0, 3};
        event.Modifiers = {shift, control};
        TestRun::Find("#input-catcher")->Send(event);
    };
    wheel(true, false);
    EXPECT_EQ(graph->Pan(), pan - Vec2(6, 0));
    wheel(false, true);
    // Both pans add up, as the view is not reset between the wheel events.
    EXPECT_EQ(graph->Pan(), pan - Vec2(6, 6));
    wheel(false, false);
    EXPECT_NEAR(graph->Zoom(), 0.85f, 1e-5);

    // Centring on the start scene, which is the current one, after the wheel moved the view away.
    run.Select(TestRun::Find("#scene-graph-nav")->FindAll(".scene-graph__nav-btn")[2]);
    run.Engine().Advance(400ms);
    const auto& start = graph->Placement().Positions.at("start");
    // The zoom is now 0.85, so it has to be part of the sum: half a card's width takes up 119
    // instead of 140.
    const Vec2 middle = graph->Pan() + (start + Vec2(140, graph->Graph().Find("start")->Height / 2)) * graph->Zoom();
    EXPECT_NEAR(middle.x, graph->Panel()->Width() / 2, 0.5);

    Tap("#scene-graph-close");
    EXPECT_FALSE(Tools().Graph());
    run.Engine().Advance(300ms);
    EXPECT_EQ(Scene(), "start");
    // The graph marks a jump when a card is chosen, not when it opens, so closing it leaves the
    // history empty.
    EXPECT_TRUE(Tools().Toolbar()->History().Entries().empty());
    EXPECT_TRUE(TestRun::Find(".test-toolbar")->IsDisplayed());
}

class HeadsetToolsTest : public testing::Test {
protected:
    HeadsetToolsTest()
    {
        run.Start(Draft());
        run.Await("To the hall");
        // Gives the panel time to appear in full, which the check of its opacity relies on.
        run.Engine().Advance(500ms);
    }

    TestPanelVR& Panel() { return *run.Host().TestTools()->Panel(); }
    // The panel's direction as seen from the host's node, in degrees around the vertical axis.
    // Straight ahead along z is 0 and left is negative: an offset of -0.64 in x and 0.77 in z
    // gives about -40. Height plays no part.
    float PanelYaw()
    {
        const auto offset = Panel().GetNode()->Position() - run.Host().GetNode().Position();
        return glm::degrees(std::atan2(offset.x, offset.z));
    }

    TestRun run{Means::Controller};
};

TEST_F(HeadsetToolsTest, ThePanelStandsLeftOfTheViewAndItsSearchJumps)
{
    ASSERT_TRUE(run.Host().TestTools()->Panel());
    // The headset gets the panel in place of the toolbar, so the flat fixture's Tools().Toolbar()
    // is null in such a run.
    EXPECT_FALSE(run.Host().TestTools()->Toolbar());
    EXPECT_NEAR(PanelYaw(), -40, 0.5);
    EXPECT_EQ(Panel().Root()->Resolved().Opacity, 1);

    run.Select(TestRun::Find("#test-search"));
    EXPECT_EQ(Panel().ActiveTab(), TestPanelVR::Tab::Search);
    const auto rows = TestRun::Find("#test-panel-vr")->FindAll(".test-panel-vr__search-row");
    ASSERT_EQ(rows.size(), 4u);
    run.Select(rows[2]);
    EXPECT_EQ(run.State().CurrentScene()->Id, "doctor");
    // Choosing a search result also leads back to the scene tab, where the title of the new scene
    // is then shown.
    EXPECT_EQ(Panel().ActiveTab(), TestPanelVR::Tab::Scene);
    EXPECT_THAT(Lines(Panel().History()), ElementsAre("1 > 13 Search panel"));
    run.Engine().Advance(300ms);
    EXPECT_EQ(TestRun::Find(".test-panel-vr__scene-title")->Get<Toolkit::Label>("*")->Text(), "ÄRZTLICHE Prüfung");
}

TEST_F(HeadsetToolsTest, ThePillDragsThePanelAroundTheSphereAndItStaysWhereItWasLeft)
{
    auto& rig = run.Rig();
    const auto pill = TestRun::Find("#test-panel-vr-grab-pill");
    rig.PointAt(pill);
    // The pointer needs frames to arrive on the pill before the trigger is pulled, and the pull
    // needs frames to become a drag.
    run.Engine().StepFrames(2);
    rig.SetTrigger(true);
    run.Engine().StepFrames(2);
    EXPECT_TRUE(Panel().IsDragging());
    const float before = PanelYaw();
    // Twenty degrees further left, where the ray stays while the panel follows it.
    const auto centre = run.Host().GetNode().Position();
    const auto held = TestRun::InWorld(pill) - centre;
    // Turns the line from the centre to the pill by -20 degrees, so the aim moves left at the same
    // height and distance. The sign agrees with PanelYaw.
    run.Engine().Simulator().AimAt(centre + Engine::AngleAxis(-20, Engine::Axis::Up) * held);
    // The panel follows the ray over several frames, hence the long wait and the tolerance of 3
    // degrees below.
    run.Engine().StepFrames(30);
    rig.SetTrigger(false);
    run.Engine().StepFrames(2);
    EXPECT_FALSE(Panel().IsDragging());
    const float after = PanelYaw();
    EXPECT_NEAR(after, before - 20, 3);

    // The next scene puts it back where the author left it, not in front of the view.
    run.State().GoToScene("hall");
    run.Engine().Advance(300ms);
    EXPECT_NEAR(PanelYaw(), after, 0.5);
}

TEST_F(HeadsetToolsTest, TheGraphOpensInTheSphereAndTheTriggerTapsACard)
{
    run.Select(TestRun::Find("#test-graph"));
    auto graph = run.Host().TestTools()->Graph();
    ASSERT_TRUE(graph);
    // The panel makes room for the graph and comes back once the graph has faded out.
    EXPECT_FALSE(Panel().Root()->IsDisplayed());
    EXPECT_FLOAT_EQ(graph->Zoom(), SceneGraphOverlay::VRInitialZoom);
    run.Engine().Advance(500ms);
    run.Select(TestRun::Find("#node-hall"));
    EXPECT_EQ(run.State().CurrentScene()->Id, "hall");
    run.Engine().Advance(300ms);
    EXPECT_FALSE(TestRun::Find("#scene-graph"));
    EXPECT_TRUE(Panel().Root()->IsDisplayed());
    EXPECT_THAT(Lines(Panel().History()), ElementsAre("1 > 3 Flow panel"));
}

} // namespace
} // namespace ViviruZI::Player::TestMode
