#include "Core/Support/LogCapture.h"
#include "Core/Support/ManualClock.h"
#include "Core/Support/TempDirectory.h"
#include "Engine/Audio/Microphone.h"

#include <gmock/gmock.h>

#include <cstring>

namespace ViviruZI::Testing {
namespace {

namespace Microphones = Engine::Microphones;

/// A WAV file of 16-bit samples at 16 kHz, one channel, all of the same value.
std::string SteadyWav(double seconds, int16_t value)
{
    const auto samples = static_cast<uint32_t>(seconds * 16000);
    std::string wav = "RIFF";
    const auto put = [&wav](uint32_t number, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(static_cast<char>((number >> (8 * i)) & 0xFF));
    };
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
    ~MicrophoneTest() override { Microphones::Configure(std::nullopt, true); }

    ManualClock clock;
    TempDirectory folder;
};

TEST_F(MicrophoneTest, AFileIsPlayedOnceInTimeAndThenIsSilence)
{
    Microphones::Configure(folder.Write("voice.wav", SteadyWav(0.5, 16384)), true);
    EXPECT_THAT(Microphones::Devices(), testing::ElementsAre("voice.wav"));
    const auto microphone = Microphones::Open("", 16000);
    ASSERT_NE(microphone, nullptr);

    std::vector<float> frames;
    microphone->Read(frames);
    EXPECT_TRUE(frames.empty());
    clock.Advance(250ms);
    microphone->Read(frames);
    const auto channels = static_cast<size_t>(microphone->Channels());
    EXPECT_EQ(frames.size(), 4000 * channels);
    EXPECT_NEAR(frames[2000 * channels], 0.5f, 0.01f);

    frames.clear();
    clock.Advance(500ms);
    microphone->Read(frames);
    EXPECT_EQ(frames.size(), 8000 * channels);
    EXPECT_EQ(frames.back(), 0);
}

TEST_F(MicrophoneTest, AFileThatIsNotThereLeavesNoMicrophone)
{
    Microphones::Configure(folder / "missing.wav", false);
    EXPECT_TRUE(Microphones::Devices().empty());

    // A headless run without a file has a silent one, which keeps at most a second.
    Microphones::Configure(std::nullopt, true);
    const auto silent = Microphones::Open("", 16000);
    ASSERT_NE(silent, nullptr);
    clock.Advance(3s);
    std::vector<float> frames;
    silent->Read(frames);
    EXPECT_EQ(frames.size(), 16000u);
}

} // namespace
} // namespace ViviruZI::Testing
