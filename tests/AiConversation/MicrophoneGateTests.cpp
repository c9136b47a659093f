#include "AiConversation/MicrophoneGate.h"

#include <gmock/gmock.h>

namespace ViviruZI::AiConversation {
namespace {

constexpr double Frame = 0.02;

TEST(MicrophoneGateTests, LoudSpeechAboveTheGainIsClippedAndCounted)
{
    MicrophoneGate gate;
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
    EXPECT_FALSE(gate.Close(10.1));
    gate.EndOfWords(10.2);
    std::optional<MicrophoneGate::Reopening> reopened;
    double at = 10.2;
    for (; !reopened && at < 20; at += 0.01)
        reopened = gate.Tick(at, at < 10.3);
    ASSERT_TRUE(reopened);
    EXPECT_NEAR(at - 0.01, 10.6, 0.015);
    EXPECT_FALSE(reopened->ByCap);
    EXPECT_FALSE(gate.IsShut());
}

TEST(MicrophoneGateTests, WithoutAnEndOfSpeechItWaitsForEightTenthsOfQuiet)
{
    MicrophoneGate gate;
    gate.Close(0);
    std::optional<MicrophoneGate::Reopening> reopened;
    double at = 0;
    for (; !reopened; at += 0.01)
        reopened = gate.Tick(at, false);
    EXPECT_NEAR(at - 0.01, 0.8, 0.015);
    EXPECT_FALSE(reopened->SinceWords);
}

TEST(MicrophoneGateTests, AVoiceThatGoesOnAfterTheLastFragmentReopensByTheCap)
{
    MicrophoneGate gate;
    gate.Close(0);
    gate.Close(1);
    std::optional<MicrophoneGate::Reopening> reopened;
    double at = 1;
    for (; !reopened; at += 0.01)
        reopened = gate.Tick(at, true);
    EXPECT_NEAR(at - 0.01, 4.0, 0.015);
    EXPECT_TRUE(reopened->ByCap);
}

} // namespace
} // namespace ViviruZI::AiConversation
