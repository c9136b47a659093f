#include "Engine/Rtc/Receive/LossRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ViviruZI::Engine {
namespace {

constexpr std::uint64_t Ms = 1'000'000;

/// What reaches the decoder, packet by packet from 0 ms on, 20 ms each: 'p' a packet that may carry a copy of the
/// one before, 'c' one that cannot (Opus's CELT mode), 'l' one that the jitter buffer gave up on, 'L' two given up
/// on at once. Gives the 20 ms steps whose output the decoder made up.
std::vector<int> MadeUpIn(const std::string& arrivals)
{
    LossRuns runs;
    std::vector<int> madeUp;
    std::uint64_t at = 0;
    std::vector<std::uint64_t> starts;
    for (const char what : arrivals) {
        starts.push_back(at);
        switch (what) {
        case 'p': runs.Came(20 * Ms, true); break;
        case 'c': runs.Came(20 * Ms, false); break;
        case 'l': runs.Lost(at, 20 * Ms); break;
        case 'L': runs.Lost(at, 40 * Ms); break;
        }
        at += what == 'L' ? 40 * Ms : 20 * Ms;
    }
    // The decoder gives each out a packet later, its time counted in samples: a little off the packets' own.
    for (const auto start : starts)
        if (runs.MadeUp(start + Ms / 2))
            madeUp.push_back(static_cast<int>(start / (20 * Ms)));
    return madeUp;
}

TEST(LossRunsTests, OnlyWhatTheNextPacketCannotRecoverIsMadeUp)
{
    const struct {
        const char* Arrivals;
        std::vector<int> MadeUp;
    } cases[] = {
        {"ppppp", {}},        {"pplpp", {}},  {"pp", {}},     {"pllpp", {1}},
        {"plllpplp", {1, 2}}, {"pplcp", {2}}, {"ppLpp", {2}}, {"plplp", {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Arrivals);
        EXPECT_EQ(MadeUpIn(test.Arrivals), test.MadeUp);
    }
}

// After a loss the decoder gives what it decodes at the level of its own concealment first, and rises back over the
// next few packets: those, and the loss itself, are marked, whether the loss was recovered or made up.
TEST(LossRunsTests, TheLossAndTheThreePacketsAfterItAreMarked)
{
    LossRuns runs;
    runs.Came(20 * Ms, true);
    runs.Lost(20 * Ms, 40 * Ms);
    runs.Came(20 * Ms, true);
    std::vector<int> marked;
    for (int packet = 0; packet < 10; ++packet)
        if (runs.AfterLoss(packet * 20 * Ms + Ms / 2))
            marked.push_back(packet);
    EXPECT_EQ(marked, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(runs.AfterLoss(20 * Ms)) << "a loss that the output has passed is forgotten";
}

// The flags are the first bits of the frame's range coder, which at even odds are the first byte's top bits.
TEST(LossRunsTests, APacketCarriesACopyWhereItsSilkHeaderSaysSo)
{
    const struct {
        const char* Name;
        std::vector<std::uint8_t> Packet;
        bool Copy;
    } cases[] = {
        {"SILK, voice and a copy", {0x48, 0xc5, 0x12}, true},
        {"SILK, voice and none", {0x48, 0x85, 0x12}, false},
        {"SILK, no voice and a copy", {0x48, 0x45, 0x12}, true},
        {"hybrid, fullband, a copy", {0x78, 0xe0}, true},
        {"hybrid, fullband, none", {0x78, 0xa0}, false},
        {"SILK, 40 ms, voice twice and a copy", {0x50, 0xe0}, true},
        {"SILK, 40 ms, voice twice and none", {0x50, 0xc0}, false},
        {"stereo, a copy of the side only", {0x4c, 0xb0}, true},
        {"stereo, none", {0x4c, 0xa0}, false},
        {"two frames: may carry one", {0x49, 0x00}, true},
        {"CELT", {0xf8, 0xff}, false},
        {"empty", {}, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        EXPECT_EQ(LossRuns::CarriesCopy(test.Packet), test.Copy);
    }
}

TEST(LossRunsTests, OnlyOpusModesWithRoomForACopyMayCarryOne)
{
    EXPECT_TRUE(LossRuns::MayCarryCopy(0x08));  // SILK, narrowband
    EXPECT_TRUE(LossRuns::MayCarryCopy(0x78));  // hybrid, fullband
    EXPECT_FALSE(LossRuns::MayCarryCopy(0x80)); // CELT, narrowband
    EXPECT_FALSE(LossRuns::MayCarryCopy(0xfc)); // CELT, fullband
}

} // namespace
} // namespace ViviruZI::Engine
