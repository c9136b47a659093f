#include "AiConversation/Support/SlowVoiceRecorder.h"
#include "AiConversation/Voice/AnamMicrophone.h"
#include "Core/Async/WorkerPool.h"
#include "Core/Support/LogCapture.h"
#include "Engine/Device/Device.h"
#include "Engine/Scene/Node.h"
#include "Engine/Support/TestRuntime.h"

#include <gmock/gmock.h>

namespace ViviruZI::AiConversation {
namespace {

using Testing::SlowVoiceRecorder;

/// Counts the frames that reach the scene.
class FrameCounter : public Engine::Component {
public:
    int Frames = 0;

protected:
    void Update() override { ++Frames; }
};

/// A microphone whose platform recorder opens only when the test lets it.
struct MicrophoneOpening : testing::Test {
    MicrophoneOpening()
    {
        Runtime.Runtime().GetDevice().Android().VoiceRecorder = Recorder;
        Recorder->CurrentMode = 1;
        Watching += Microphone.FrameCaptured.Subscribe(
            [this](std::vector<float>& samples, int) { Captured += samples.size(); });
    }

    /// One frame on the manual clock. The test runtime's own step would wait for the worker that opens the recorder.
    void Frame()
    {
        Runtime.Loop().Time().Advance(Testing::TestRuntime::Frame);
        Runtime.Runtime().Step();
    }

    /// Runs frames until the recorder is being opened, and then `more` besides; gives the frames that ran meanwhile.
    int FramesWhileOpening(int more)
    {
        while (!Recorder->IsOpening())
            Frame();
        const int before = Counter.Frames;
        for (int frame = 0; frame < more; ++frame)
            Frame();
        return Counter.Frames - before;
    }

    Testing::LogCapture Logs;
    Testing::TestRuntime Runtime;
    std::shared_ptr<SlowVoiceRecorder> Recorder = std::make_shared<SlowVoiceRecorder>();
    FrameCounter& Counter = Engine::Node::Create("Frames").Add<FrameCounter>();
    AnamMicrophone& Microphone = Engine::Node::Create("Microphone").Add<AnamMicrophone>();
    size_t Captured = 0;
    Subscriptions Watching;
};

TEST_F(MicrophoneOpening, TheFramesGoOnWhileTheRecorderOpensAndItsSoundComesOnceItIsOpen)
{
    auto opening = Microphone.Begin();
    EXPECT_EQ(FramesWhileOpening(3), 3);
    EXPECT_FALSE(Recorder->OpenedOnTheMainThread());
    EXPECT_TRUE(Microphone.IsOpening());
    EXPECT_FALSE(Microphone.IsCapturing());
    // A second start while the first is on its way opens nothing more.
    Runtime.Loop().Await(Microphone.Begin());

    Recorder->LetGo();
    Runtime.Loop().Await(std::move(opening));
    EXPECT_FALSE(Microphone.IsOpening());
    EXPECT_TRUE(Microphone.PlatformCapture());
    EXPECT_EQ(Recorder->CurrentMode, Engine::IAndroidVoiceRecorder::ModeInCommunication);
    Recorder->Waiting.assign(960, 1000);
    Frame();
    EXPECT_EQ(Captured, 960u);
}

// However the microphone is given up while its recorder opens, the recorder is closed again once open, the mode is put
// back, nothing of it is taken, and the next microphone finds it free.
TEST_F(MicrophoneOpening, WhatOpensAfterTheMicrophoneWasGivenUpIsClosedAgain)
{
    struct Way {
        const char* Name;
        std::function<void(AnamMicrophone&)> GiveUp;
        /// Given up once the recorder is open, before the main thread has heard of it.
        bool OnceOpen = false;
    };
    const Way waysToGiveUp[] = {
        {"ended", [](AnamMicrophone& microphone) { microphone.End(); }},
        {"destroyed", [](AnamMicrophone& microphone) { microphone.GetNode().Destroy(); }},
        {"ended once open", [](AnamMicrophone& microphone) { microphone.End(); }, true},
    };
    for (const auto& [name, giveUp, onceOpen] : waysToGiveUp) {
        SCOPED_TRACE(name);
        auto recorder = std::make_shared<SlowVoiceRecorder>();
        recorder->CurrentMode = 1;
        Runtime.Runtime().GetDevice().Android().VoiceRecorder = Recorder = recorder;
        auto& givenUp = Engine::Node::Create("Given up").Add<AnamMicrophone>();
        size_t captured = 0;
        const auto counting =
            givenUp.FrameCaptured.Subscribe([&](std::vector<float>& samples, int) { captured += samples.size(); });
        auto opening = givenUp.Begin();
        FramesWhileOpening(1);
        if (onceOpen) {
            recorder->LetGo();
            while (Runtime.Loop().Loop().Workers().IsBusy())
                std::this_thread::yield();
            EXPECT_TRUE(recorder->Recording);
        }
        giveUp(givenUp);
        Frame();

        recorder->LetGo();
        Runtime.Loop().Await(std::move(opening));
        Runtime.Loop().RunUntilIdle();
        recorder->Waiting.assign(960, 1000);
        Frame();
        EXPECT_EQ(recorder->Releases, 1);
        EXPECT_FALSE(recorder->Recording);
        EXPECT_EQ(recorder->CurrentMode, 1);
        EXPECT_EQ(captured, 0u);
    }

    Recorder = std::make_shared<SlowVoiceRecorder>();
    Recorder->LetGo();
    Runtime.Runtime().GetDevice().Android().VoiceRecorder = Recorder;
    Runtime.Loop().Await(Microphone.Begin());
    EXPECT_TRUE(Microphone.PlatformCapture());
    EXPECT_EQ(Recorder->CurrentMode, Engine::IAndroidVoiceRecorder::ModeInCommunication);
}

} // namespace
} // namespace ViviruZI::AiConversation
