#include "Engine/Rtc/Send/VoiceRate.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace ViviruZI::Engine {
namespace {

/// A far end that reports on the voice as it goes: each report covers `sent` packets, of which `lost` were lost.
struct FarEnd {
    VoiceRate Rate;
    VoiceRate::Block Said{0, 1000};
    std::vector<VoiceRate::Setting> Changes;

    void Report(std::uint32_t sent, std::int32_t lost)
    {
        Said.HighestSequence += sent;
        Said.Lost += lost;
        if (auto changed = Rate.Report(Said))
            Changes.push_back(*changed);
    }

    int Bitrate() const { return Rate.Current().Bitrate; }
};

TEST(VoiceRateTests, TheVoiceStartsAtASpeechRateAndStaysThereOnACleanPath)
{
    FarEnd farEnd;
    EXPECT_EQ(farEnd.Bitrate(), 32000);
    EXPECT_EQ(farEnd.Rate.Current().LossPercent, 0);
    for (int report = 0; report < 20; ++report)
        farEnd.Report(250, 0);
    EXPECT_TRUE(farEnd.Changes.empty());
}

TEST(VoiceRateTests, LossOverTwoSecondsHalvesTheWayToTheFloorAtEachStepAndNeverGoesBelowIt)
{
    FarEnd farEnd;
    farEnd.Report(250, 0);
    farEnd.Report(50, 10);
    EXPECT_EQ(farEnd.Bitrate(), 32000) << "a second of loss may be a burst";
    farEnd.Report(50, 10);
    EXPECT_EQ(farEnd.Bitrate(), 22000);
    // A report over five seconds of loss is sustained loss by itself.
    farEnd.Report(250, 50);
    EXPECT_EQ(farEnd.Bitrate(), 17000);
    for (int report = 0; report < 40; ++report)
        farEnd.Report(250, 50);
    EXPECT_EQ(farEnd.Bitrate(), VoiceRate::Least);
}

TEST(VoiceRateTests, BurstsBetweenCleanSecondsLeaveTheRate)
{
    FarEnd farEnd;
    farEnd.Report(250, 0);
    for (int burst = 0; burst < 10; ++burst) {
        farEnd.Report(50, 20);
        farEnd.Report(50, 0);
    }
    EXPECT_EQ(farEnd.Bitrate(), 32000);
}

TEST(VoiceRateTests, CleanReportsTakeTheRateBackUpInSmallStepsToTheSpeechRate)
{
    FarEnd farEnd;
    farEnd.Report(250, 0);
    farEnd.Report(250, 50);
    farEnd.Report(250, 50);
    ASSERT_EQ(farEnd.Bitrate(), 17000);
    farEnd.Report(100, 0);
    farEnd.Report(100, 0);
    EXPECT_EQ(farEnd.Bitrate(), 17000);
    farEnd.Report(100, 0);
    EXPECT_EQ(farEnd.Bitrate(), 21000);
    for (int report = 0; report < 40; ++report)
        farEnd.Report(250, 0);
    EXPECT_EQ(farEnd.Bitrate(), 32000);
}

// A stack may send two reports in a moment, the second over nothing, or an early one over a few packets: loss is
// weighed only over a second of voice or more.
TEST(VoiceRateTests, ReportsOverAFewPacketsAreWeighedTogether)
{
    FarEnd farEnd;
    farEnd.Report(250, 0);
    for (int report = 0; report < 10; ++report) {
        farEnd.Report(20, 4);
        farEnd.Report(0, 0);
    }
    // Each weighing took 60 packets, 12 of them lost: 20 %.
    EXPECT_EQ(farEnd.Bitrate(), 22000);
    EXPECT_EQ(farEnd.Rate.Current().LossPercent, 17);
}

TEST(VoiceRateTests, TheEncodersRedundancyFollowsTheLossReportedWithinItsBound)
{
    FarEnd farEnd;
    farEnd.Report(250, 0);
    farEnd.Report(250, 25);
    EXPECT_EQ(farEnd.Rate.Current().LossPercent, 5);
    farEnd.Report(250, 25);
    EXPECT_EQ(farEnd.Rate.Current().LossPercent, 7);
    for (int report = 0; report < 10; ++report)
        farEnd.Report(250, 200);
    EXPECT_EQ(farEnd.Rate.Current().LossPercent, VoiceRate::MostLossPercent);
    for (int report = 0; report < 10; ++report)
        farEnd.Report(250, 0);
    EXPECT_EQ(farEnd.Rate.Current().LossPercent, 0);
}

TEST(VoiceRateTests, DuplicatesAndAFarEndThatStartsOverLoseNothingAndChangeNothing)
{
    FarEnd farEnd;
    farEnd.Report(250, 0);
    // More received than sent: the count of the lost goes down.
    farEnd.Report(250, -3);
    farEnd.Report(250, -3);
    farEnd.Said.HighestSequence = 10;
    farEnd.Report(0, 0);
    farEnd.Report(250, 0);
    EXPECT_EQ(farEnd.Bitrate(), 32000);
    EXPECT_TRUE(farEnd.Changes.empty());
}

} // namespace
} // namespace ViviruZI::Engine
