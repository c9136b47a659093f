/*
 * Checks two roleplay panels directly, without a conversation: the clock's text and colour for a
 * given time left, and how the intro card's notice, busy state and start button affect each other.
 */
#include "Application/Presentation/Screens/Roleplay/RoleplayIntroPanel.h"
#include "Application/Presentation/Screens/Roleplay/RoleplayTimerPanel.h"
#include "Engine/Support/TestRuntime.h"

#include <gtest/gtest.h>

namespace ViviruZI::Application {
namespace {

TEST(RoleplayPanelsTests, TheClockCountsDownInMinutesAndSecondsAndWarnsNearTheEnd)
{
    Testing::TestRuntime runtime;
    RoleplayTimerPanel clock;
    using Colour = Engine::Color;
    using Left = std::optional<Duration>;
    // Text rounds up to whole seconds, while colour follows the exact time: 10010 ms reads 0:11
    // and is already Warning, but exactly 10 s is Alarm. Likewise 60 s is Warning and 60500 ms
    // Normal. Minutes don't roll over into hours, so 3599500 ms reads 60:00.
    for (const auto& [left, text, colour] : {std::tuple{Left(), "—", RoleplayTimerPanel::Normal},
                                             {Left(200ms), "0:01", RoleplayTimerPanel::Alarm},
                                             {Left(10s), "0:10", RoleplayTimerPanel::Alarm},
                                             {Left(10010ms), "0:11", RoleplayTimerPanel::Warning},
                                             {Left(60s), "1:00", RoleplayTimerPanel::Warning},
                                             {Left(60500ms), "1:01", RoleplayTimerPanel::Normal},
                                             {Left(3599500ms), "60:00", RoleplayTimerPanel::Normal}}) {
        clock.SetTimeLeft(left);
        // -1 marks the row without a time in failure messages.
        const double seconds = left ? ToSeconds(*left) : -1;
        EXPECT_EQ(clock.Text(), text) << seconds;
        EXPECT_EQ(clock.TextColor(), Colour(colour)) << seconds;
    }
}

TEST(RoleplayPanelsTests, TheCardsNoticeHidesOrKeepsTheStartButton)
{
    Testing::TestRuntime runtime;
    RoleplayIntroPanel card({.Title = "Talk"}, nullptr);
    const auto shown = [](const Toolkit::Ref<>& element) { return element->IsDisplayed(); };
    EXPECT_TRUE(shown(card.StartButton()));
    EXPECT_FALSE(shown(card.NoticeBox()));

    // The second argument says whether the start button stays visible beside the notice.
    card.SetNotice("Waiting for a slot", false);
    EXPECT_FALSE(shown(card.StartButton()));
    EXPECT_TRUE(shown(card.NoticeBox()));

    // Being busy replaces the notice and brings the button back, but disabled.
    card.SetBusy(true);
    EXPECT_TRUE(shown(card.StartButton()));
    EXPECT_FALSE(shown(card.NoticeBox()));
    EXPECT_FALSE(card.StartButton()->IsEnabled());

    // A notice that keeps the button also ends the busy state, so the trainee can press it again.
    card.SetNotice("It went wrong", true);
    EXPECT_TRUE(shown(card.StartButton()));
    EXPECT_TRUE(card.StartButton()->IsEnabled());
    // An empty text hides the box.
    card.SetNotice("", true);
    EXPECT_FALSE(shown(card.NoticeBox()));
}

} // namespace
} // namespace ViviruZI::Application
