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
    for (const auto& [seconds, text, colour] : {std::tuple{-1.0f, "—", RoleplayTimerPanel::Normal},
                                                {0.2f, "0:01", RoleplayTimerPanel::Alarm},
                                                {10.0f, "0:10", RoleplayTimerPanel::Alarm},
                                                {10.01f, "0:11", RoleplayTimerPanel::Warning},
                                                {60.0f, "1:00", RoleplayTimerPanel::Warning},
                                                {60.5f, "1:01", RoleplayTimerPanel::Normal},
                                                {3599.5f, "60:00", RoleplayTimerPanel::Normal}}) {
        clock.SetSecondsLeft(seconds);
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

    card.SetNotice("Waiting for a slot", false);
    EXPECT_FALSE(shown(card.StartButton()));
    EXPECT_TRUE(shown(card.NoticeBox()));

    card.SetBusy(true);
    EXPECT_TRUE(shown(card.StartButton()));
    EXPECT_FALSE(shown(card.NoticeBox()));
    EXPECT_FALSE(card.StartButton()->IsEnabled());

    card.SetNotice("It went wrong", true);
    EXPECT_TRUE(shown(card.StartButton()));
    EXPECT_TRUE(card.StartButton()->IsEnabled());
    card.SetNotice("", true);
    EXPECT_FALSE(shown(card.NoticeBox()));
}

} // namespace
} // namespace ViviruZI::Application
