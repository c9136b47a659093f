/*
 * Drives a playout cushion with simulated 10 ms takes and checks how its size follows gaps in the
 * sound. Time is advanced by hand, so minutes of audio run at once and results don't depend on the
 * machine. A gap counts only when a full block follows it, so the tests end each one with such a
 * take.
 */
#include "Engine/Rtc/Receive/PlayoutCushion.h"

#include <gtest/gtest.h>

namespace ViviruZI::Engine {
namespace {

using namespace std::chrono_literals;

/// A mixer that takes 10 ms at a time.
struct Mixer {
    PlayoutCushion Cushion;
    TimePoint Now = TimePoint{} + 1h;

    // The clock moves before each take, so `blocks` takes span `blocks` times 10 ms; `missing` is
    // the same for each of them.
    void Takes(int blocks, Duration missing = {})
    {
        for (int block = 0; block < blocks; ++block) {
            Now += 10ms;
            Cushion.Took(missing, Now);
        }
    }
};

TEST(PlayoutCushionTests, APathThatHoldsNothingBackGetsNoCushion)
{
    Mixer mixer;
    mixer.Takes(1000);
    EXPECT_EQ(mixer.Cushion.Size(), Duration{});
}

TEST(PlayoutCushionTests, AHoldLeavesACushionAsLongAsTheLongestHoldThenItShrinksSlowlyOnceCalm)
{
    Mixer mixer;
    mixer.Takes(100);
    // Eight empty blocks make an 80 ms hold, which gives 100 ms: 20 ms on top.
    mixer.Takes(8, 10ms);
    EXPECT_EQ(mixer.Cushion.Size(), Duration{}) << "known only once the sound is back";
    mixer.Takes(1);
    EXPECT_EQ(mixer.Cushion.Size(), 100ms);
    // A shorter hold leaves it; a longer one raises it.
    mixer.Takes(3, 10ms);
    mixer.Takes(100);
    EXPECT_EQ(mixer.Cushion.Size(), 100ms);
    mixer.Takes(15, 10ms);
    mixer.Takes(1);
    EXPECT_EQ(mixer.Cushion.Size(), 170ms);
    // Five calm seconds, then 10 ms a second.
    mixer.Takes(500);
    EXPECT_EQ(mixer.Cushion.Size(), 170ms);
    // 300 blocks are three seconds, so 170 ms loses 30.
    mixer.Takes(300);
    EXPECT_EQ(mixer.Cushion.Size(), 140ms);
    mixer.Takes(3000);
    EXPECT_EQ(mixer.Cushion.Size(), Duration{});
}

TEST(PlayoutCushionTests, AFarEndThatPausesIsNoHoldAndTheCushionHasABound)
{
    Mixer mixer;
    mixer.Takes(100);
    mixer.Takes(100, 10ms);
    mixer.Takes(1);
    EXPECT_EQ(mixer.Cushion.Size(), Duration{}) << "a second without sound";
    // 250 ms is still a hold, but its cushion stops at the bound.
    mixer.Takes(25, 10ms);
    mixer.Takes(1);
    EXPECT_EQ(mixer.Cushion.Size(), PlayoutCushion::Most);
}

} // namespace
} // namespace ViviruZI::Engine
