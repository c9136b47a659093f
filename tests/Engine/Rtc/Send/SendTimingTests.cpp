#include "Engine/Rtc/Send/SendTiming.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ViviruZI::Engine {
namespace {

constexpr int Rate = 48000;
constexpr size_t Block = Rate / 50;
constexpr std::uint64_t Ms = 1'000'000;

/// A microphone track's timing without a pipeline: blocks are stamped and kept as a push stamps and keeps them.
struct Track {
    SendTiming timing;
    /// The sound kept, in samples, and where each kept block was stamped.
    size_t kept = 0;
    std::vector<std::uint64_t> stamps;

    void Push(std::uint64_t now, size_t count = Block)
    {
        const auto left = count - timing.Stamp(now, count, Rate);
        if (left == 0)
            return;
        kept += left;
        stamps.push_back(timing.Next);
        timing.Next += left * 1000 * Ms / Rate;
    }

    /// 20 ms blocks at the clock's pace, the first one handed over at `from`.
    void Steady(std::uint64_t from, int blocks)
    {
        for (int block = 0; block < blocks; ++block)
            Push(from + static_cast<std::uint64_t>(block) * 20 * Ms);
    }
};

TEST(SendTimingTests, SoundHeldUpByAStallGoesOutWholeAndLateAndNeverAheadOfTheClock)
{
    Track track;
    track.Steady(20 * Ms, 50);
    ASSERT_EQ(track.timing.Next, 1000 * Ms);
    // The loop stalls for 400 ms; the 20 blocks recorded meanwhile come 8 to a frame.
    for (int block = 0; block < 21; ++block)
        track.Push(1420 * Ms + static_cast<std::uint64_t>(block / 8) * 16 * Ms);
    EXPECT_EQ(track.kept, 71 * Block);
    EXPECT_EQ(track.timing.Next, 1420 * Ms);
    for (size_t block = 1; block < track.stamps.size(); ++block)
        EXPECT_EQ(track.stamps[block] - track.stamps[block - 1], 20 * Ms) << block;
    // Caught up, it goes on at the clock's pace.
    track.Steady(1440 * Ms, 10);
    EXPECT_EQ(track.timing.Next, 1620 * Ms);
    EXPECT_EQ(track.kept, 81 * Block);
}

TEST(SendTimingTests, AfterAPauseTheStampMovesOnToTheClock)
{
    Track track;
    track.Steady(20 * Ms, 50);
    // Nothing for two seconds, then sound at the clock's pace: only its first block is stamped where the sound before
    // it ended, the rest where it was recorded.
    track.Steady(3020 * Ms, 10);
    EXPECT_EQ(track.kept, 60 * Block);
    ASSERT_EQ(track.stamps.size(), 60u);
    EXPECT_EQ(track.stamps[50], 1000 * Ms);
    EXPECT_EQ(track.stamps[51], 3020 * Ms);
    EXPECT_EQ(track.timing.Next, 3200 * Ms);
}

TEST(SendTimingTests, SoundThatWouldEndAheadOfTheClockIsCutToIt)
{
    Track track;
    // A first block that holds more than the pipeline has run: only its last 30 ms are kept.
    track.Push(30 * Ms, 5 * Block);
    EXPECT_EQ(track.kept, Block * 3 / 2);
    EXPECT_EQ(track.stamps.front(), 0u);
    // A microphone a little faster than the clock: what would end ahead is left out, block by block.
    track.timing.Next = 1000 * Ms;
    track.kept = 0;
    for (int block = 0; block < 10; ++block)
        track.Push(1000 * Ms + static_cast<std::uint64_t>(block) * 19 * Ms);
    EXPECT_LE(track.timing.Next, 1171 * Ms + 2 * Ms);
    EXPECT_LT(track.kept, 10 * Block);
}

} // namespace
} // namespace ViviruZI::Engine
