/*
 * Writes small WAV files into a temporary folder, makes one of them the microphone's source and
 * checks what Take hands out as a manual clock moves. The source is chosen through static calls,
 * so it must be set before Open and would carry over into later tests if the fixture did not put
 * silence back.
 */
#include "Core/Support/LogCapture.h"
#include "Core/Support/ManualClock.h"
#include "Core/Support/TempDirectory.h"
#include "Engine/Audio/Microphone.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>

namespace ViviruZI::Testing {
namespace {

using Engine::Microphone;

/// A WAV file of 16-bit samples at 16 kHz, one channel, all of the same value.
std::string SteadyWav(double seconds, int16_t value)
{
    const auto samples = static_cast<uint32_t>(seconds * 16000);
    std::string wav = "RIFF";
    const auto put = [&wav](uint32_t number, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(static_cast<char>((number >> (8 * i)) & 0xFF));
    };
    // The RIFF size counts the bytes that follow it: 36 of headers and two per sample, so half a
    // second gives 36 + 8000 * 2 = 16036.
    put(36 + samples * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(16000, 4), put(32000, 4), put(2, 2), put(16, 2);
    wav += "data";
    put(samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i)
        put(static_cast<uint16_t>(value), 2);
    return wav;
}

class MicrophoneTest : public testing::Test {
protected:
    // The body runs before the members are destroyed, so the source is changed while the folder
    // still exists.
    ~MicrophoneTest() override { Microphone::UseSilence(); }

    ManualClock clock;
    TempDirectory folder;
    LogCapture log;
};

TEST_F(MicrophoneTest, AFileIsPlayedOnceInTimeAndThenIsSilence)
{
    Microphone::UseFile(folder.Write("voice.wav", SteadyWav(0.5, 16384)));
    EXPECT_THAT(Microphone::DeviceNames(), testing::SizeIs(1));
    const auto microphone = Microphone::Open("", 16000);
    ASSERT_NE(microphone, nullptr);
    EXPECT_EQ(microphone->Channels(), 1);
    EXPECT_EQ(microphone->SampleRate(), 16000);

    EXPECT_TRUE(microphone->Take().empty());
    clock.Advance(250ms);
    auto frames = microphone->Take();
    ASSERT_EQ(frames.size(), 4000u);
    // 16384 is half of the 16-bit full scale of 32768, hence 0.5.
    EXPECT_NEAR(frames[2000], 0.5f, 0.01f);

    // A quarter of a second of the file is left, so the last 4000 of these 8000 frames lie beyond
    // its end.
    clock.Advance(500ms);
    frames = microphone->Take();
    EXPECT_EQ(frames.size(), 8000u);
    EXPECT_EQ(frames.back(), 0);
}

TEST_F(MicrophoneTest, AFileThatHoldsNoSoundLeavesNoMicrophone)
{
    Microphone::UseFile(folder.Write("noise.wav", "not a recording"));
    EXPECT_EQ(Microphone::Open("", 16000), nullptr);
    EXPECT_THAT(log.Errors(), testing::ElementsAre(testing::HasSubstr("holds no sound")));

    // A headless run without a file has a silent one.
    Microphone::UseSilence();
    const auto silent = Microphone::Open("", 16000);
    ASSERT_NE(silent, nullptr);
    clock.Advance(3s);
    const auto frames = silent->Take();
    EXPECT_EQ(frames.size(), 48000u);
    EXPECT_EQ(*std::max_element(frames.begin(), frames.end()), 0);
}

} // namespace
} // namespace ViviruZI::Testing
