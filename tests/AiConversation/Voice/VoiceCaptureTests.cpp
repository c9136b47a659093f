/*
 * Runs AnamMicrophone against a simulated Android recorder and checks the order of its choices:
 * the recorder at 48 kHz, then at 16 kHz, and at last the engine's own microphone. Begin opens the
 * recorder and sets the audio mode and the speakerphone; End puts both back and releases it. Each
 * step of the runtime polls the samples in Waiting and raises them through FrameCaptured, which
 * the fixture notes as pairs of size and rate.
 */
#include "AiConversation/Voice/AnamMicrophone.h"

#include "Core/Support/LogCapture.h"
#include "Engine/Device/Device.h"
#include "Engine/Device/Simulated/SimulatedVoiceRecorder.h"
#include "Engine/Scene/Node.h"
#include "Engine/Support/TestRuntime.h"

#include <gmock/gmock.h>

namespace ViviruZI::AiConversation {
namespace {

using Testing::LogCapture;
using Testing::TestRuntime;

/// A microphone on a device whose platform has a voice-communication recorder.
struct VoiceCapture : testing::Test {
    VoiceCapture()
    {
        Runtime.Runtime().GetDevice().Android().VoiceRecorder = Recorder;
        // A mode other than the communication mode, so that the tests can see Begin change it and
        // End put it back.
        Recorder->CurrentMode = 1;
        Watching += Microphone.FrameCaptured.Subscribe(
            [this](std::vector<float>& samples, int rate) { Frames.emplace_back(samples.size(), rate); });
    }

    LogCapture Logs;
    TestRuntime Runtime;
    std::shared_ptr<Engine::SimulatedVoiceRecorder> Recorder = std::make_shared<Engine::SimulatedVoiceRecorder>();
    AnamMicrophone& Microphone = Engine::Node::Create("Microphone").Add<AnamMicrophone>();
    std::vector<std::pair<size_t, int>> Frames;
    // Declared last and so destroyed first: the subscription whose callback writes to Frames goes
    // before Frames does.
    Subscriptions Watching;
};

TEST_F(VoiceCapture, TheRecorderComesFirstInCommunicationModeWithItsEffects)
{
    Runtime.Loop().Await(Microphone.Begin());
    EXPECT_TRUE(Logs.Contains("the microphone permission was not granted yet — asking for it now"));
    EXPECT_TRUE(Microphone.PlatformCapture());
    EXPECT_TRUE(Microphone.EchoCancelled());
    EXPECT_EQ(Microphone.SampleRate(), 48000);
    // Four frames of 960 samples at two bytes each: 4 x 960 x 2 = 7680. At 16 kHz, with frames of
    // 320, the same sum gives 2560.
    EXPECT_EQ(Recorder->OpenedBufferBytes, 7680);
    EXPECT_EQ(Recorder->CurrentMode, Engine::IAndroidVoiceRecorder::ModeInCommunication);
    EXPECT_TRUE(Recorder->Speakerphone);

    Microphone.End();
    // A second End must change nothing: the release count below stays at 1.
    Microphone.End();
    EXPECT_EQ(Recorder->CurrentMode, 1);
    EXPECT_FALSE(Recorder->Speakerphone);
    EXPECT_EQ(Recorder->Releases, 1);
    EXPECT_EQ(Recorder->ReleasedEffects.size(), 2u);
}

TEST_F(VoiceCapture, ADeviceThatRefusesFortyEightKilohertzRecordsAtSixteenInWholeFrames)
{
    // Without a minimum buffer for 48 kHz the recorder refuses that rate, which sends the
    // microphone on to 16 kHz.
    Recorder->MinBuffers.erase(48000);
    Recorder->EchoCanceller.reset();
    Runtime.Loop().Await(Microphone.Begin());
    EXPECT_EQ(Microphone.SampleRate(), 16000);
    EXPECT_FALSE(Microphone.EchoCancelled());
    EXPECT_TRUE(Microphone.NoiseSuppressed());
    EXPECT_TRUE(Logs.Contains("320 samples/frame, buffer 2560 B, echo canceller off, noise suppressor ON"));

    Recorder->Waiting.assign(2000, 1000);
    Runtime.Step();
    // The first poll took 1600 of the 2000 samples, 100 ms at 16 kHz, and left 400. With these 100
    // the second poll raises 500, a full frame of 320 and a short one of 180 in one block.
    Recorder->Waiting.insert(Recorder->Waiting.end(), 100, 1000);
    Runtime.Step();
    Runtime.Step();
    // Six frames would be 1920 samples, but the poll buffer holds 100 ms; a short read ends a poll, and an empty one
    // raises nothing.
    EXPECT_THAT(Frames, testing::ElementsAre(std::pair<size_t, int>{1600, 16000}, std::pair<size_t, int>{500, 16000}));
}

TEST_F(VoiceCapture, ARecorderThatRefusesBothRatesLeavesTheEngineMicrophoneAndTheModeAsItWas)
{
    Recorder->MinBuffers.clear();
    Runtime.Loop().Await(Microphone.Begin());
    EXPECT_TRUE(Logs.Contains("AudioRecord refuses both 48 kHz and 16 kHz — falling back to Vantor's microphone"));
    EXPECT_FALSE(Microphone.PlatformCapture());
    EXPECT_TRUE(Microphone.IsCapturing());
    EXPECT_EQ(Recorder->CurrentMode, 1);
    EXPECT_FALSE(Recorder->Speakerphone);
}

TEST_F(VoiceCapture, ARecorderThatWillNotStartIsGivenUp)
{
    Recorder->Starts = false;
    Runtime.Loop().Await(Microphone.Begin());
    EXPECT_TRUE(Logs.Contains("[Anam] AudioRecord would not start recording"));
    EXPECT_FALSE(Microphone.PlatformCapture());
    // The recorder was opened before it failed to start, so it has to be released all the same.
    EXPECT_EQ(Recorder->Releases, 1);
}

} // namespace
} // namespace ViviruZI::AiConversation
