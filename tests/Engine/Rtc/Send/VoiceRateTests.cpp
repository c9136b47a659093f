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

    /// A report a second, for `seconds`, from the far end of a path that carries `cap` bit/s and drops the rest: the
    /// packets lost over the seconds that lost any.
    int ReportThroughCap(int seconds, int cap)
    {
        int lossySeconds = 0;
        for (int second = 0; second < seconds; ++second) {
            const auto sent = static_cast<std::uint32_t>(1000 / Rate.Current().PacketMs);
            const auto wire = Rate.Current().Wire();
            const auto lost = wire > cap ? static_cast<std::int32_t>(sent * (wire - cap) / wire) : 0;
            lossySeconds += lost > 0;
            Report(sent, lost);
        }
        return lossySeconds;
    }

    int Bitrate() const { return Rate.Current().Bitrate; }
};

TEST(VoiceRateTests, TheVoiceStartsAtASpeechRateAndStaysThereOnACleanPath)
{
    FarEnd farEnd;
    EXPECT_EQ(farEnd.Bitrate(), 32000);
    EXPECT_EQ(farEnd.Rate.Current().PacketMs, 20);
    EXPECT_EQ(farEnd.Rate.Current().Wire(), 32000 + 40000);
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
    // Halfway from 72 to the floor's 25.3 kbit/s on the wire, which 20 ms packets would leave mostly to headers.
    EXPECT_EQ(farEnd.Rate.Current().Wire(), 48666);
    EXPECT_EQ(farEnd.Rate.Current().PacketMs, 40);
    EXPECT_EQ(farEnd.Bitrate(), 28666);
    // A report over five seconds of loss is sustained loss by itself. Of the 48.7 kbit/s, 38.9 came through, and the
    // rate goes to 90 % of that, below the halfway mark.
    farEnd.Report(125, 25);
    EXPECT_EQ(farEnd.Rate.Current().Wire(), 35038);
    EXPECT_EQ(farEnd.Rate.Current().PacketMs, 60);
    for (int report = 0; report < 40; ++report)
        farEnd.Report(100, 20);
    EXPECT_EQ(farEnd.Bitrate(), VoiceRate::Least);
    EXPECT_EQ(farEnd.Rate.Current().PacketMs, 60);
}

// A rate cap drops what it cannot carry: what came through says what fits, and the rate goes below it at once,
// rather than halving its way down while a quarter of the voice is lost. The way back up stays short of it.
TEST(VoiceRateTests, UnderACapTheVoiceComesBelowItAndStaysThere)
{
    for (const int cap : {56000, 48000, 40000, 32000}) {
        SCOPED_TRACE(cap);
        FarEnd farEnd;
        farEnd.ReportThroughCap(1, 1000000);
        EXPECT_LE(farEnd.ReportThroughCap(4, cap), 2);
        EXPECT_LT(farEnd.Rate.Current().Wire(), cap);
        EXPECT_GE(farEnd.Bitrate(), cap >= 40000 ? 16000 : VoiceRate::Least);
        EXPECT_EQ(farEnd.ReportThroughCap(25, cap), 0);
    }
}

// A far end that takes no packets longer than it says gets none: the rate still comes down, in shorter packets, and
// the cap holds from the moment it is set, whatever length the rate had reached.
TEST(VoiceRateTests, PacketsStayWithinTheLongestThatTheFarEndTakes)
{
    const struct {
        int Longest;
        int Packets;
    } cases[] = {{120, 60}, {60, 60}, {59, 40}, {40, 40}, {30, 20}, {20, 20}, {15, 10}, {10, 10}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Longest);
        FarEnd farEnd;
        farEnd.ReportThroughCap(1, 1000000);
        farEnd.ReportThroughCap(10, 30000);
        ASSERT_EQ(farEnd.Rate.Current().PacketMs, 60) << "what the path alone calls for";
        const auto uncapped = farEnd.Rate.Current();
        const auto changed = farEnd.Rate.Limit(test.Longest);
        EXPECT_EQ(changed.has_value(), test.Packets != 60);
        EXPECT_EQ(farEnd.Rate.Current().PacketMs, test.Packets);
        EXPECT_EQ(farEnd.Rate.Current().LossPercent, uncapped.LossPercent);
        // Through more loss and back up again, the packets never grow past the cap.
        const auto before = farEnd.Changes.size();
        farEnd.ReportThroughCap(10, 20000);
        farEnd.ReportThroughCap(120, 1000000);
        ASSERT_GT(farEnd.Changes.size(), before + 2);
        for (auto at = before; at < farEnd.Changes.size(); ++at)
            EXPECT_LE(farEnd.Changes[at].PacketMs, test.Packets);
        EXPECT_EQ(farEnd.Rate.Current().PacketMs, std::min(test.Packets, 20));
    }
    // Where the steady rate fits into 20 ms packets, shorter ones keep what they would leave the voice.
    FarEnd clean;
    clean.Rate.Limit(10);
    EXPECT_EQ(clean.Rate.Current().PacketMs, 10);
    EXPECT_EQ(clean.Bitrate(), VoiceRate::Speech);
}

// A path that carried less once may carry more later: after half a minute without loss the rate goes up again.
TEST(VoiceRateTests, AfterHalfAMinuteWithoutLossTheVoiceTriesForMoreAgain)
{
    FarEnd farEnd;
    farEnd.ReportThroughCap(1, 1000000);
    farEnd.ReportThroughCap(5, 48000);
    const auto capped = farEnd.Rate.Current().Wire();
    farEnd.ReportThroughCap(25, 1000000);
    EXPECT_EQ(farEnd.Rate.Current().Wire(), capped);
    farEnd.ReportThroughCap(40, 1000000);
    EXPECT_EQ(farEnd.Bitrate(), 32000);
    EXPECT_EQ(farEnd.Rate.Current().PacketMs, 20);
}

// A change of network: the far end hears nothing for a few seconds, and its first report after it shows most of what
// went out meanwhile lost (as aiortc reported one on the lab: 285 of 338). What came through says the path was down,
// not what it carries, so once the path is back the way up is not held at the floor for half a minute: the voice is
// back at the speech rate in 20 ms packets in as many small steps as from any other fall.
TEST(VoiceRateTests, AfterAGapOfLossThatHasEndedTheVoiceComesBackUp)
{
    FarEnd farEnd;
    farEnd.ReportThroughCap(3, 1000000);
    farEnd.Report(338, 285);
    const auto fallen = farEnd.Rate.Current().Wire();
    EXPECT_LT(fallen, 72000) << "sustained loss still takes the rate down";
    farEnd.ReportThroughCap(10, 1000000);
    EXPECT_GT(farEnd.Rate.Current().Wire(), fallen);
    farEnd.ReportThroughCap(25, 1000000);
    EXPECT_EQ(farEnd.Bitrate(), 32000);
    EXPECT_EQ(farEnd.Rate.Current().PacketMs, 20);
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

TEST(VoiceRateTests, CleanReportsTakeTheRateBackUpInSmallSteps)
{
    FarEnd farEnd;
    farEnd.Report(250, 0);
    farEnd.Report(250, 50);
    ASSERT_EQ(farEnd.Rate.Current().Wire(), 48666);
    farEnd.Report(50, 0);
    EXPECT_EQ(farEnd.Rate.Current().Wire(), 48666);
    // Five seconds of voice in 40 ms packets.
    farEnd.Report(75, 0);
    EXPECT_EQ(farEnd.Rate.Current().Wire(), 51840) << "90 % of the 57.6 kbit/s that came through";
    for (int report = 0; report < 40; ++report)
        farEnd.Report(125, 0);
    EXPECT_EQ(farEnd.Bitrate(), 32000);
    EXPECT_EQ(farEnd.Rate.Current().PacketMs, 20);
}

// A stack may send two reports in a moment, the second over nothing, or an early one over a few packets: loss is
// weighed only over a second of voice or more.
TEST(VoiceRateTests, ReportsOverAFewPacketsAreWeighedTogether)
{
    FarEnd farEnd;
    farEnd.Report(250, 0);
    for (int report = 0; report < 6; ++report) {
        farEnd.Report(20, 4);
        farEnd.Report(0, 0);
    }
    // Each weighing took 60 packets, 12 of them lost: 20 %.
    EXPECT_EQ(farEnd.Rate.Current().Wire(), 48666);
    EXPECT_EQ(farEnd.Rate.Current().LossPercent, 15);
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

/// A call's first half minute through an uplink that carries `cap` bit/s once its queue is full, two seconds in, and
/// drops the rest, in steps of 100 ms: the far end reports at `reports` (in milliseconds of the call), and gives
/// feedback on each packet every `feedbackEveryMs` until `feedbackUntilMs`, if at all.
struct CappedCall {
    int Cap = 48000;
    std::vector<int> Reports;
    int FeedbackEveryMs = 0;
    int FeedbackUntilMs = 30000;

    /// The milliseconds of the call after which the voice went out above the cap.
    std::vector<int> AboveTheCap() const
    {
        VoiceRate rate;
        std::vector<int> above;
        std::uint32_t packets = 0;
        std::int32_t lost = 0;
        double pendingMs = 0;
        double lossDebt = 0;
        auto report = Reports.begin();
        for (int now = 0; now < 30000; now += 100) {
            const auto wire = rate.Current().Wire();
            if (wire > Cap)
                above.push_back(now);
            const double share = now >= 2000 && wire > Cap ? static_cast<double>(wire - Cap) / wire : 0.0;
            for (pendingMs += 100; pendingMs >= rate.Current().PacketMs; pendingMs -= rate.Current().PacketMs) {
                ++packets;
                if ((lossDebt += share) >= 1) {
                    lossDebt -= 1;
                    ++lost;
                }
            }
            const int then = now + 100;
            if (FeedbackEveryMs > 0 && then <= FeedbackUntilMs && then % FeedbackEveryMs == 0)
                rate.Feedback({lost, packets});
            if (report != Reports.end() && then >= *report) {
                rate.Report({lost, 30000 + packets});
                ++report;
            }
        }
        return above;
    }
};

// A browser reports on a voice every 2.5 to 7.5 s, and under a cap that it shares with our voice a report may not come
// at all: on the lab, one at 2.4 s, before the cap had dropped anything, and the next at 14.2 s. The rate waited for it
// and lost a third of the voice for twelve seconds. Feedback on each packet comes whatever the reports do: the voice
// is under the cap within seconds of the first loss, and stays there.
TEST(VoiceRateTests, FeedbackOnEachPacketBringsTheVoiceUnderACapWithinSeconds)
{
    const std::vector<int> browser{2400, 14200, 20100, 24900, 29100};
    const struct {
        const char* Name;
        CappedCall Call;
    } cases[] = {
        {"feedback every 100 ms", {.Reports = browser, .FeedbackEveryMs = 100}},
        {"feedback every 500 ms", {.Reports = browser, .FeedbackEveryMs = 500}},
        {"a narrower cap", {.Cap = 40000, .Reports = browser, .FeedbackEveryMs = 100}},
        {"feedback that stops, and reports that steer again",
         {.Reports = browser, .FeedbackEveryMs = 100, .FeedbackUntilMs = 9000}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        const auto above = test.Call.AboveTheCap();
        ASSERT_FALSE(above.empty());
        EXPECT_LE(above.back(), 6000);
    }
}

// While feedback comes, the reports are left to it: they say less, later. Once it has stopped for two reports in a
// row, the reports steer again, weighed against each other and not against the feedback's count.
TEST(VoiceRateTests, ReportsSteerOnlyWhereNoFeedbackComes)
{
    VoiceRate rate;
    rate.Feedback({0, 0});
    for (std::uint32_t second = 1; second <= 4; ++second) {
        EXPECT_FALSE(rate.Feedback({0, 50 * second}));
        EXPECT_FALSE(rate.Report({static_cast<std::int32_t>(40 * second), 1000 + 50 * second}))
            << "a report of loss while the feedback shows none";
    }
    EXPECT_FALSE(rate.Report({160, 1250}));
    EXPECT_FALSE(rate.Report({160, 1400})) << "the first report after the feedback stopped is only where to weigh from";
    EXPECT_TRUE(rate.Report({210, 1550})) << "a third of three seconds lost";
    EXPECT_LT(rate.Current().Wire(), 72000);
}

} // namespace
} // namespace ViviruZI::Engine
