/*
 * Checks how a capture rate is picked from a device's range, how the speaker meter keeps its level
 * and peak, and how the engine's microphone delivers to a receiver. Given a receiver, Begin pumps
 * the sound on another thread, so the counts are atomic, and FrameCaptured is not raised.
 */
#include "AiConversation/Voice/AnamMicrophone.h"
#include "AiConversation/Voice/AnamSpeakerMeter.h"
#include "Engine/Scene/Node.h"
#include "Engine/Support/TestRuntime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace ViviruZI::AiConversation {
namespace {

TEST(MicrophoneTests, TheRateIsFortyEightKilohertzWhereTheDeviceAllowsItElseSixteen)
{
    struct Case {
        int Minimum;
        int Maximum;
        int Rate;
    };
    // A maximum of 0 sets no limit. Where 48000 is too high, 16000 is taken if the range holds it,
    // as in 8000..44100, else the maximum, as 44100 for 22050..44100.
    for (auto [minimum, maximum, rate] : {Case{0, 0, 48000}, Case{8000, 44100, 16000}, Case{22050, 44100, 44100},
                                          Case{0, 8000, 8000}, Case{96000, 0, 48000}, Case{44100, 96000, 48000}}) {
        SCOPED_TRACE(std::to_string(minimum) + ".." + std::to_string(maximum));
        EXPECT_EQ(AnamMicrophone::SupportedRate(minimum, maximum), rate);
    }
}

TEST(MicrophoneTests, TheSpeakerMeterGivesTheLevelOfEachBlockAndKeepsItsPeak)
{
    AnamSpeakerMeter meter(nullptr);
    std::vector<float> loud(512, -0.4f);
    meter.Measure(loud);
    EXPECT_FLOAT_EQ(meter.Level(), 0.4f);
    std::vector<float> soft(512, 0.1f);
    meter.Measure(soft);
    // An empty block leaves the level at the last measured 0.1 instead of clearing it.
    meter.Measure({});
    EXPECT_FLOAT_EQ(meter.Level(), 0.1f);
    EXPECT_FLOAT_EQ(meter.Peak(), 0.4f);
    meter.ResetPeak();
    EXPECT_EQ(meter.Peak(), 0);
}

// Polled with the frames, a voice would wait for each frame and leave in bursts of a frame's worth.
TEST(MicrophoneTests, AReceiverTakesTheEngineMicrophoneOnItsOwnThreadAndNothingAfterTheEnd)
{
    Testing::TestRuntime runtime;
    auto& microphone = Engine::Node::Create("Microphone").Add<AnamMicrophone>();
    int raised = 0;
    const auto framed = microphone.FrameCaptured.Subscribe([&](std::vector<float>&, int) { ++raised; });
    std::atomic<size_t> received = 0;
    std::atomic<bool> inTheFrame = false;
    const auto main = std::this_thread::get_id();
    runtime.Loop().Await(microphone.Begin([&](std::vector<float>& samples, int rate) {
        EXPECT_EQ(rate, AnamMicrophone::PreferredSampleRate);
        inTheFrame = inTheFrame || std::this_thread::get_id() == main;
        received += samples.size();
    }));
    ASSERT_TRUE(microphone.IsPumping());
    runtime.Advance(1s);
    // The pump works in real time although the runtime's clock is advanced by hand, so this polls
    // the real clock, for 10 s at most.
    for (const auto giveUp = std::chrono::steady_clock::now() + 10s;
         received < 48000 && std::chrono::steady_clock::now() < giveUp;)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(received, 48000u);
    EXPECT_FALSE(inTheFrame);
    EXPECT_EQ(raised, 0);

    microphone.End();
    EXPECT_FALSE(microphone.IsPumping());
    runtime.Advance(1s);
    // Three pump periods give a pump that was still running time to deliver, so an unchanged count
    // shows that it stopped.
    std::this_thread::sleep_for(3 * AnamMicrophone::PumpPeriod);
    EXPECT_EQ(received, 48000u);
}

} // namespace
} // namespace ViviruZI::AiConversation
