/*
 * Checks a countdown that takes the current time as an argument, so no test has to wait. SetCap()
 * gives the length and Start() the moment it counts from; until both are known there is nothing
 * left to report. Left() and InGrace() answer for a given moment, while Tick() also remembers
 * which notices it has given, so the order of its calls matters.
 */
#include "AiConversation/Conversation/ConversationCountdown.h"

#include <gtest/gtest.h>

namespace ViviruZI::AiConversation {
namespace {

using WallTime = ConversationCountdown::WallTime;
const WallTime Negotiated{std::chrono::hours(500000)};

TEST(ConversationCountdownTests, CountsFromTheNegotiationAndGivesEachNoticeOnceOnTheWayToTheEnd)
{
    ConversationCountdown countdown;
    countdown.SetCap(90s);
    EXPECT_EQ(countdown.Left(Negotiated + 100s), std::nullopt);
    EXPECT_FALSE(countdown.Tick(Negotiated + 100s).TimeUp);
    countdown.Start(Negotiated);

    struct Moment {
        Duration At;
        Duration Left;
        bool MinuteLeft, AboutToEnd, TimeUp, InGrace;
    };
    // With a cap of 90 s, a clock 2 s behind the start still shows 90 s, not 92. The minute notice
    // falls at 30 s and the last at 80 s, each in one tick only, whereas TimeUp stays true once
    // reached. Grace begins with exactly 5 s left: 5.1 s is still outside it.
    for (const auto& moment : {Moment{-2s, 90s, false, false, false, false},
                               {29s, 61s, false, false, false, false},
                               {30s, 60s, true, false, false, false},
                               {31s, 59s, false, false, false, false},
                               {80s, 10s, false, true, false, false},
                               {84900ms, 5100ms, false, false, false, false},
                               {85s, 5s, false, false, false, true},
                               {90s, 0s, false, false, true, true},
                               {95s, 0s, false, false, true, true}}) {
        SCOPED_TRACE(ToSeconds(moment.At));
        const WallTime now = Negotiated + moment.At;
        EXPECT_EQ(countdown.Left(now), moment.Left);
        EXPECT_EQ(countdown.InGrace(now), moment.InGrace);
        // Called once for each moment, because a second tick would find the notices already given.
        const auto reached = countdown.Tick(now);
        EXPECT_EQ(reached.MinuteLeft, moment.MinuteLeft);
        EXPECT_EQ(reached.AboutToEnd, moment.AboutToEnd);
        EXPECT_EQ(reached.TimeUp, moment.TimeUp);
    }
}

TEST(ConversationCountdownTests, ATickThatComesLateGivesBothNoticesAndTheEndAtOnce)
{
    ConversationCountdown countdown;
    countdown.SetCap(300s);
    countdown.Start(Negotiated);
    const auto reached = countdown.Tick(Negotiated + 301s);
    EXPECT_TRUE(reached.MinuteLeft);
    EXPECT_TRUE(reached.AboutToEnd);
    EXPECT_TRUE(reached.TimeUp);
}

TEST(ConversationCountdownTests, WithoutACapNothingIsLeftToCountAndAnAbsentOneKeepsTheCapThereWas)
{
    ConversationCountdown countdown;
    countdown.Start(Negotiated);
    EXPECT_EQ(countdown.Left(Negotiated + 1h), std::nullopt);
    EXPECT_FALSE(countdown.InGrace(Negotiated + 1h));
    EXPECT_FALSE(countdown.Tick(Negotiated + 1h).TimeUp);
    EXPECT_EQ(countdown.SinceStart(Negotiated + 1h), Duration(1h));

    countdown.SetCap(120s);
    // An absent cap leaves the 120 s in force, so 100 s remain after 20 s.
    countdown.SetCap(std::nullopt);
    EXPECT_EQ(countdown.Left(Negotiated + 20s), Duration(100s));
}

} // namespace
} // namespace ViviruZI::AiConversation
