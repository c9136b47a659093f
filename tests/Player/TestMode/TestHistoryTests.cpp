/*
 * Drives a real PlayerController through small built scenarios and compares what TestHistory
 * records with plain strings. Scene loads and element activations reach the history through two
 * subscriptions, which stand in place before the scenario starts. A jump gets a line when it was
 * marked beforehand or made by the history itself, while the way back is kept for unmarked jumps
 * as well. The last tests need no running player: they check how elements are labelled and how a
 * scene's groups become titled rows.
 */
#include "Player/Controllers/PlayerController.h"
#include "Player/Support/Authoring.h"
#include "Player/TestMode/ElementRows.h"
#include "Player/TestMode/TestHistory.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace ViviruZI::Player::TestMode {
namespace {

using namespace Testing::Authoring;

class TestHistoryTest : public testing::Test {
protected:
    static std::shared_ptr<PlaybackScenario> FiveScenes()
    {
        std::vector<PlaybackScene> scenes;
        // Each button leads to the scene after its own and is worth 2 points. The button of s5
        // names s6, which the scenario does not hold, so no test presses it.
        for (int number = 1; number <= 5; ++number) {
            auto scene =
                AScene("s" + std::to_string(number),
                       {AGroup({AButton("next" + std::to_string(number), To("s" + std::to_string(number + 1)), 2)})});
            scene.Number = number;
            scenes.push_back(scene);
        }
        return std::make_shared<PlaybackScenario>(AScenario(scenes));
    }

    TestHistoryTest()
    {
        // Subscribed before StartScenario, so that no scene load of the run can pass the history
        // by.
        _subscription =
            player.OnRequestSceneLoad.Subscribe([this](const auto& scene) { history.OnSceneChanged(scene); });
        _subscription2 = player.OnElementActivated.Subscribe(
            [this](const auto& element, const auto* scene) { history.OnElementActivated(element, *scene); });
        player.StartScenario(scenario, {});
    }

    /// What the lines of the history say, newest first.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const auto& entry : history.Entries())
            lines.push_back(
                entry.Kind == HistoryKind::Flow
                    ? fmt::format("{} {} {} {}", entry.FromSceneNumber, *entry.SceneName, *entry.ElementLabel,
                                  entry.Points)
                    : fmt::format("{} > {} {}", entry.FromSceneNumber, entry.ToSceneNumber, JumpName(entry.Kind)));
        return lines;
    }

    std::shared_ptr<PlaybackScenario> scenario = FiveScenes();
    PlayerController player;
    TestHistory history{player, scenario};

private:
    // Declared after the player and the history, so they are destroyed first, while the objects
    // that their callbacks use still exist.
    Subscription _subscription, _subscription2;
};

TEST_F(TestHistoryTest, HomeAndBackGoWhereTheySayAndLeaveTheirMark)
{
    EXPECT_FALSE(history.CanGoBack());
    // Home on the start scene is no jump: it leaves neither a line nor a way back.
    history.GoHome();
    EXPECT_TRUE(history.Entries().empty());
    EXPECT_FALSE(history.CanGoBack());

    history.MarkNextJump(HistoryKind::Graph);
    player.GoToScene("s5");
    history.GoHome();
    EXPECT_EQ(player.CurrentScene()->Id, "s1");
    EXPECT_TRUE(history.CanGoBack());
    history.GoBack();
    EXPECT_EQ(player.CurrentScene()->Id, "s5");
    // Going home left s5 as the one step to retrace. The earlier step from s1 to s5 is no longer
    // offered, and a further GoBack changes neither the scene nor the lines.
    EXPECT_FALSE(history.CanGoBack());
    history.GoBack();
    EXPECT_EQ(player.CurrentScene()->Id, "s5");
    EXPECT_THAT(Lines(), testing::ElementsAre("1 > 5 Back button", "5 > 1 Home button", "1 > 5 Flow panel"));
}

TEST_F(TestHistoryTest, AnElementIsOneFlowLineAndAMarkWithoutAJumpIsForgotten)
{
    // The player already stands on s1, so this mark finds no jump. If it lingered, the move to s2
    // below would be listed as a search jump.
    history.MarkNextJump(HistoryKind::Search);
    player.GoToScene("s1");
    player.HandleElementActivated(scenario->Scenes.at("s1").Groups[0].Elements[0]);
    player.GoToScene("s4");
    player.HandleElementActivated(scenario->Scenes.at("s4").Groups[0].Elements[0]);
    EXPECT_THAT(Lines(), testing::ElementsAre("4 s4 next4 2", "1 s1 next1 2"));
    // s1 to s2 by the element, then s4 by a jump without a mark, then s5 by the element: back retraces them.
    history.GoBack();
    EXPECT_EQ(player.CurrentScene()->Id, "s4");
    history.GoBack();
    EXPECT_EQ(player.CurrentScene()->Id, "s2");
}

TEST(TestHistoryLabelTest, LabelsAreLetterAndTextOrTheTypeName)
{
    auto element = AButton("Yes");
    element.Label->Letter = "B";
    EXPECT_EQ(TestHistory::ElementLabel(element), "B. Yes");
    // The type name stands in for an empty text and keeps the letter. Without a label there is no
    // letter either, and the type name stands alone.
    element.Label->Text.clear();
    EXPECT_EQ(TestHistory::ElementLabel(element), "B. Button");
    element.Label.reset();
    element.Type = PlayerElementType::IconButton;
    EXPECT_EQ(TestHistory::ElementLabel(element), "Media Button");
}

TEST(ElementRowsTest, GroupsAreListedByTheRulesOfTheirKind)
{
    auto question = AGroup({ATooltip("Which?"), AButton("Left", To("a"), 3), AButton("Right", ToEnding)});
    question.Layout = LayoutType::MultipleChoice;
    question.Elements[1].Label->Letter = "A";
    auto media = AGroup({ATooltip("Handbook"), Make(PlayerElementType::IconButton, "icon", ToMediaPanel)});
    media.Slides = {{.Id = "slide"}};
    auto direction = AGroup({Make(PlayerElementType::Direction, "Go left", To("b"))});
    auto sound = AGroup({ASound("hum", AudioInteraction::Icon)});
    const std::string longText(41, 'w');
    // A random scene action gives no go button, even with a single scene in its list.
    auto info = AGroup({ATooltip(longText), AButton("OK", {ElementActionType::RandomScene, "", {"a"}})});
    // Six groups go in and five come out, because the last one is empty and is left out.
    const auto scene = AScene("x", {question, media, direction, sound, info, {}});
    const auto groups = DescribeGroups(scene);
    ASSERT_EQ(groups.size(), 5u);

    EXPECT_EQ(groups[0].Header, "Multiple choice");
    EXPECT_EQ(groups[0].Rows[0].Name, "Question");
    EXPECT_EQ(groups[0].Rows[1].Name, "Answer A");
    EXPECT_EQ(groups[0].Rows[2].Name, "Button");
    EXPECT_TRUE(HasGoButton(*groups[0].Rows[1].Element));
    EXPECT_TRUE(HasGoButton(*groups[0].Rows[2].Element));
    EXPECT_TRUE(groups[1].IsMediaPanel);
    EXPECT_EQ(groups[1].MediaLabel, "Handbook");
    EXPECT_TRUE(groups[1].Rows.empty());
    EXPECT_EQ(groups[2].Rows[0].Name, "Direction");
    EXPECT_EQ(groups[2].Rows[0].Detail, "Go left");
    EXPECT_EQ(groups[3].Header, "");
    EXPECT_EQ(groups[3].Rows[0].Detail, "Icon · loop");
    EXPECT_EQ(groups[4].Header, "Information");
    EXPECT_FALSE(HasGoButton(*groups[4].Rows[1].Element));
    // The three dots count towards the limit: 41 characters become 37 and the dots, which makes
    // 40. A text of exactly 40 stays whole.
    EXPECT_EQ(Shorten(longText, 40), std::string(37, 'w') + "...");
    EXPECT_EQ(Shorten(longText.substr(1), 40), longText.substr(1));
}

} // namespace
} // namespace ViviruZI::Player::TestMode
