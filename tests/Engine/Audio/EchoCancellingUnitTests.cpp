/*
 * Takes the unit from before its start, through playback and capture, to after its stop. It passes
 * audio only while started, and the runtime's clock decides how much the microphone has delivered.
 */
#include "Engine/Audio/EchoCancellingUnit.h"

#include "Engine/Support/TestRuntime.h"

#include <gtest/gtest.h>

namespace ViviruZI::Engine {
namespace {

using Testing::TestRuntime;

TEST(EchoCancellingUnitTests, ItRecordsTheMicrophoneThroughTheCancellerWhileStarted)
{
    TestRuntime runtime;
    EchoCancellingUnit unit;
    std::vector<float> played(2048, 0.25f);
    EXPECT_EQ(unit.WritePlayback(played, 2, 48000), 0) << "it hears nothing before it starts";
    EXPECT_FALSE(unit.Start(44100));
    EXPECT_FALSE(unit.EchoCancelled());

    ASSERT_TRUE(unit.Start(48000));
    EXPECT_TRUE(unit.IsRunning());
    EXPECT_TRUE(unit.EchoCancelled());
    // 2048 samples in 2 channels are 1024 frames, and the result counts frames.
    EXPECT_EQ(unit.WritePlayback(played, 2, 48000), 1024);
    EXPECT_THAT(played, testing::Each(0.25f)) << "the engine's mixer plays it, not the unit";

    // Half a second of the microphone, read in blocks of 20 ms, all of it in whole frames of 10 ms.
    runtime.Advance(std::chrono::milliseconds(500));
    std::vector<float> block(960);
    int total = 0;
    for (int count; (count = unit.ReadCapture(block)) > 0;)
        total += count;
    // Half a second is 24000 samples, of which at most one unfinished frame of 480 may be held
    // back.
    EXPECT_GE(total, 23520);
    EXPECT_LE(total, 24000);
    EXPECT_EQ(total % 480, 0);

    unit.Stop();
    EXPECT_FALSE(unit.IsRunning());
    // Restart does not bring back a unit that was stopped.
    EXPECT_FALSE(unit.Restart());
    EXPECT_EQ(unit.ReadCapture(block), 0);
    EXPECT_EQ(unit.WritePlayback(played, 2, 48000), 0);
}

} // namespace
} // namespace ViviruZI::Engine
