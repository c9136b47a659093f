/*
 * Runs AnamMicrophone and the speaker's path against a simulated voice-processing unit. Begin
 * prefers the unit, then the Android recorder, then the engine's microphone, so the fixture
 * supplies both devices. Stepping the runtime reads the unit in blocks of up to 960 samples and
 * restarts it when it has stopped. In the other direction AnamVoiceOutput passes on what the
 * speaker plays, which reaches the unit only while it captures. AnamVoiceIO is reached through
 * static calls, so a test that starts the unit affects playback everywhere until End.
 */
#include "AiConversation/Voice/AnamMicrophone.h"
#include "AiConversation/Voice/AnamSpeakerMeter.h"
#include "AiConversation/Voice/AnamVoiceIO.h"
#include "AiConversation/Voice/AnamVoiceOutput.h"

#include "Core/Support/LogCapture.h"
#include "Engine/Device/Device.h"
#include "Engine/Device/Simulated/SimulatedVoiceRecorder.h"
#include "Engine/Device/Simulated/SimulatedVoiceUnit.h"
#include "Engine/Scene/Node.h"
#include "Engine/Support/TestRuntime.h"

#include <gmock/gmock.h>

namespace ViviruZI::AiConversation {
namespace {

using testing::ElementsAre;
using Testing::LogCapture;
using Testing::TestRuntime;

/// A microphone on a platform that has a voice-processing unit, and an Android recorder besides.
struct VoiceUnit : testing::Test {
    VoiceUnit()
    {
        // VoiceProcessing gives access to the device's own slot, so this assignment installs the
        // simulated unit. Both devices must be in place before Begin, which picks the source.
        Runtime.Runtime().GetDevice().VoiceProcessing() = Unit;
        Runtime.Runtime().GetDevice().Android().VoiceRecorder = Recorder;
        Watching += Microphone.FrameCaptured.Subscribe(
            [this](std::vector<float>& samples, int rate) { Frames.push_back({samples.size(), rate}); });
    }

    /// The sizes of the blocks raised in the next frame.
    std::vector<size_t> NextFrame()
    {
        // Cleared first, so that the blocks of the one step below are all that is counted.
        Frames.clear();
        Runtime.Step();
        std::vector<size_t> sizes;
        for (auto [size, rate] : Frames) {
            EXPECT_EQ(rate, 48000);
            sizes.push_back(size);
        }
        return sizes;
    }

    LogCapture Logs;
    TestRuntime Runtime;
    std::shared_ptr<Engine::SimulatedVoiceUnit> Unit = std::make_shared<Engine::SimulatedVoiceUnit>();
    std::shared_ptr<Engine::SimulatedVoiceRecorder> Recorder = std::make_shared<Engine::SimulatedVoiceRecorder>();
    AnamMicrophone& Microphone = Engine::Node::Create("Microphone").Add<AnamMicrophone>();
    std::vector<std::pair<size_t, int>> Frames;
    Subscriptions Watching;
};

TEST_F(VoiceUnit, TheUnitComesFirstAndIsReadEightTimesAFrameAtMost)
{
    Runtime.Loop().Await(Microphone.Begin());
    EXPECT_TRUE(Microphone.PlaysAvatarVoice());
    EXPECT_TRUE(Microphone.EchoCancelled());
    EXPECT_FALSE(Microphone.PlatformCapture());
    EXPECT_TRUE(Microphone.IsLive());
    EXPECT_EQ(Unit->StartedRate, 48000);
    // A rate of 0 shows that the recorder was not opened, although it is there.
    EXPECT_EQ(Recorder->OpenedRate, 0);
    EXPECT_TRUE(Logs.Contains("[Anam] voice-processing unit at 48000 Hz, echo canceller ON, gain control ON"));

    // Eleven blocks of 20 ms and a bit: eight in the first frame, and a short read ends the second.
    Unit->Waiting.assign(960 * 11 + 100, 0.25f);
    // 10660 samples are waiting. The first frame takes 8 x 960 = 7680 and leaves 2980, which make
    // three full blocks and one of 100.
    EXPECT_THAT(NextFrame(), ElementsAre(960, 960, 960, 960, 960, 960, 960, 960));
    EXPECT_THAT(NextFrame(), ElementsAre(960, 960, 960, 100));
    EXPECT_THAT(NextFrame(), ElementsAre());
}

TEST_F(VoiceUnit, AStoppedUnitIsRestartedOnceASecondAndEachTryIsCounted)
{
    Runtime.Loop().Await(Microphone.Begin());
    Unit->Running = false;
    // The unit also refuses to restart, so the first try is counted but fails, and the microphone
    // is not live.
    Unit->Restarts = false;
    EXPECT_THAT(NextFrame(), ElementsAre());
    EXPECT_EQ(Microphone.Restarts(), 1);
    EXPECT_FALSE(Microphone.IsLive());
    EXPECT_TRUE(Logs.Contains("[Anam] the voice-processing unit had stopped — restart 1 did NOT take"));

    Runtime.Advance(std::chrono::milliseconds(900));
    // 900 ms after the failed try is too early for another, so the count is still 1. The 200 ms
    // that follow make it 1.1 s, and the second try comes.
    EXPECT_EQ(Unit->RestartCalls, 1);
    Unit->Restarts = true;
    Runtime.Advance(std::chrono::milliseconds(200));
    EXPECT_EQ(Unit->RestartCalls, 2);
    EXPECT_TRUE(Logs.Contains("[Anam] the voice-processing unit had stopped — restart 2 took"));
    EXPECT_TRUE(Microphone.IsLive());
    // More than one frame may take, to show that the limit of eight blocks holds after a restart
    // too.
    Unit->Waiting.assign(960 * 20, 0.25f);
    EXPECT_THAT(NextFrame(), testing::SizeIs(8));
}

TEST_F(VoiceUnit, EndingStopsTheUnitOnceAndClearsTheFlags)
{
    // Ending before the first Begin has nothing to stop, so three calls of End in this test still
    // make one stop.
    Microphone.End();
    Runtime.Loop().Await(Microphone.Begin());
    Microphone.End();
    Microphone.End();
    EXPECT_EQ(Unit->Stops, 1);
    EXPECT_FALSE(AnamVoiceIO::Started());
    EXPECT_FALSE(Microphone.IsCapturing());
    EXPECT_FALSE(Microphone.PlaysAvatarVoice());
    EXPECT_FALSE(Microphone.EchoCancelled());
    // Once stopped, the unit hears no more of the speaker.
    std::vector<float> block(64, 0.5f);
    // The result is 0 because playback is turned away once the unit has ended, and so the unit's
    // own count stays at 0 as well.
    EXPECT_EQ(AnamVoiceIO::WritePlayback(block, 2, 48000), 0);
    EXPECT_EQ(Unit->PlayedFrames, 0);
}

TEST_F(VoiceUnit, AUnitThatWillNotStartLeavesTheRecorderAndTheEngineMicrophone)
{
    Unit->Starts = false;
    Runtime.Loop().Await(Microphone.Begin());
    EXPECT_FALSE(Microphone.PlaysAvatarVoice());
    EXPECT_TRUE(Microphone.PlatformCapture());
    Microphone.End();

    // With the unit refusing to start and the recorder taken away, the engine's microphone is what
    // is left, and it captures without echo cancelling.
    Engine::Device::Current().Android().VoiceRecorder = nullptr;
    Runtime.Loop().Await(Microphone.Begin());
    EXPECT_FALSE(Microphone.PlaysAvatarVoice());
    EXPECT_TRUE(Microphone.IsCapturing());
    EXPECT_FALSE(Microphone.EchoCancelled());
}

/// Plays a constant level.
class Level : public Engine::IAudioStream {
public:
    // Fills the whole block and never ends, so each read starts from 0.5 again, even when the
    // output silenced the block before.
    bool Read(std::span<float> block) override
    {
        std::ranges::fill(block, 0.5f);
        return true;
    }
};

TEST_F(VoiceUnit, TheVoiceOutputHandsWhatTheSpeakerPlaysToTheUnitAfterTheMeter)
{
    // The samples come from Level through the meter to the output, so the meter has measured a
    // block before the output can silence it.
    auto meter = std::make_shared<AnamSpeakerMeter>(std::make_shared<Level>());
    AnamVoiceOutput output(meter);
    std::vector<float> block(2048);
    output.Read(block);
    EXPECT_EQ(Unit->PlayedFrames, 0) << "nothing is handed over before the unit captures";
    EXPECT_THAT(block, testing::Each(0.5f));

    Runtime.Loop().Await(Microphone.Begin());
    output.Read(block);
    // 2048 interleaved samples are 1024 frames of two channels.
    EXPECT_EQ(Unit->PlayedFrames, 1024);
    EXPECT_EQ(Unit->PlayedRate, 48000);
    EXPECT_THAT(block, testing::Each(0.5f));

    // A unit that plays the voice itself silences it on the engine's path, and the meter has still heard it.
    Unit->PlaysItself = true;
    output.Read(block);
    EXPECT_THAT(block, testing::Each(0.0f));
    EXPECT_FLOAT_EQ(meter->Level(), 0.5f);
}

} // namespace
} // namespace ViviruZI::AiConversation
