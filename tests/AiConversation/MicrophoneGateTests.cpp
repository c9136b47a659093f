/*
 * Checks the gate that amplifies, mutes or holds back microphone samples, and that shuts while the
 * avatar speaks. Process() works on the samples in place and reports what it did. Close(),
 * EndOfWords() and Tick() share one clock given by the caller, and Reopen() drives that clock to
 * find when the gate opens again.
 */
#include "AiConversation/MicrophoneGate.h"

#include <gmock/gmock.h>

namespace ViviruZI::AiConversation {
namespace {

constexpr double Frame = 0.02;

/// Ticks every 10 ms from `from` until the gate reopens, and gives when it did and how.
std::pair<double, MicrophoneGate::Reopening> Reopen(MicrophoneGate& gate, double from,
                                                    const std::function<bool(double)>& audible)
{
    // A reopening is seen at the first tick after it falls due, up to 10 ms late, hence the
    // tolerance of 0.015 in the tests.
    for (double at = from; at < from + 60; at += 0.01)
        if (auto reopened = gate.Tick(at, audible(at)))
            return {at, *reopened};
    throw std::runtime_error("the gate stayed shut");
}

TEST(MicrophoneGateTests, LoudSpeechAboveTheGainIsClippedAndCounted)
{
    MicrophoneGate gate;
    // A gain above 2 lifts 0.5 past full scale, so all 480 samples are cut to 1.0 and counted.
    std::vector<float> samples(480, 0.5f);
    auto frame = gate.Process(samples, false, true, false, Frame);
    EXPECT_FALSE(frame.Muted);
    EXPECT_GT(gate.Gain(), 2);
    EXPECT_THAT(samples, testing::Each(1.0f));
    EXPECT_EQ(frame.Clipped, 480);
}

TEST(MicrophoneGateTests, HeldFramesGoOutAsZerosOfTheirLengthAndLeaveTheGainAndTheRoomAlone)
{
    MicrophoneGate gate;
    std::vector<float> short_(16, 0.05f);
    std::vector<float> long_(32, 0.05f);
    EXPECT_TRUE(gate.Process(short_, false, true, true, Frame).Muted);
    // Silence is asked for in two lengths in turn, so a buffer kept from the shorter request must
    // not be returned for the longer one.
    EXPECT_EQ(gate.SilenceOf(16).size(), 16u);
    EXPECT_TRUE(gate.Process(long_, false, true, true, Frame).Muted);
    EXPECT_THAT(gate.SilenceOf(32), testing::AllOf(testing::SizeIs(32), testing::Each(0.0f)));
    EXPECT_EQ(gate.Gain(), MicrophoneGate::InitialGain);
    EXPECT_EQ(gate.NoiseFloor(), 0);
}

TEST(MicrophoneGateTests, TheEchoGateVetoesWhileTheAvatarIsAudibleUnlessThePlatformCancels)
{
    MicrophoneGate gate;
    std::vector<float> samples(480, 0.01f);
    auto frame = gate.Process(samples, true, true, false, Frame);
    EXPECT_TRUE(frame.Vetoed && frame.Muted);
    EXPECT_FALSE(gate.Process(samples, true, false, false, Frame).Muted);

    MicrophoneGate cancelled;
    cancelled.PlatformCancelsEcho = true;
    std::vector<float> untouched(480, 0.01f);
    EXPECT_FALSE(cancelled.Process(untouched, false, false, false, Frame).Muted);
    EXPECT_THAT(untouched, testing::Each(0.01f));
}

TEST(MicrophoneGateTests, ATurnReopensAtTheLaterOfItsTailAndAQuarterSecondAfterTheWords)
{
    MicrophoneGate gate;
    EXPECT_TRUE(gate.Close(10.0));
    // Only the call that shuts the gate returns true; closing it again is no new closing.
    EXPECT_FALSE(gate.Close(10.1));
    gate.EndOfWords(10.2);
    // A quarter second after the words is 10.45, but the voice is heard until 10.3 and its tail of
    // 0.3 s ends at 10.6, so the tail decides.
    auto [at, reopened] = Reopen(gate, 10.2, [](double time) { return time < 10.3; });
    EXPECT_NEAR(at, 10.6, 0.015);
    EXPECT_FALSE(reopened.ByCap);
    EXPECT_FALSE(gate.IsShut());
}

TEST(MicrophoneGateTests, WithoutAnEndOfSpeechItWaitsForEightTenthsOfQuiet)
{
    MicrophoneGate gate;
    gate.Close(0);
    auto [at, reopened] = Reopen(gate, 0, [](double) { return false; });
    EXPECT_NEAR(at, 0.8, 0.015);
    EXPECT_FALSE(reopened.SinceWords);
}

TEST(MicrophoneGateTests, AVoiceThatGoesOnAfterTheLastFragmentReopensByTheCap)
{
    MicrophoneGate gate;
    gate.Close(0);
    // The cap counts from the latest closing: 1 plus 3 s gives 4.0, although the voice never falls
    // quiet.
    gate.Close(1);
    auto [at, reopened] = Reopen(gate, 1, [](double) { return true; });
    EXPECT_NEAR(at, 4.0, 0.015);
    EXPECT_TRUE(reopened.ByCap);
}

} // namespace
} // namespace ViviruZI::AiConversation
