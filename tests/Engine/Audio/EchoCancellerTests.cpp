/*
 * Feeds the canceller a made-up speaker and microphone signal and measures what is left of each
 * voice. Playback and recording are handed over in step, block by block, and the output is
 * compared with the recording over the same stretch of time. A second test covers input that
 * doesn't fill a frame, and rates that are refused.
 */
#include "Engine/Audio/EchoCanceller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace ViviruZI::Engine {
namespace {

constexpr int Rate = 48000;
constexpr size_t Block = Rate / 100;

/// Something voice-like: harmonics of a wavering pitch with a little breath, in syllables.
std::vector<float> Voice(double seconds, double pitch, double syllables, unsigned seed)
{
    // The fixed seed makes every run use the same breath noise.
    std::mt19937 random(seed);
    std::normal_distribution<float> breath(0, 0.02f);
    std::vector<float> voice(static_cast<size_t>(seconds * Rate));
    double phase = 0;
    for (size_t i = 0; i < voice.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        // The phase is summed up step by step, so the pitch can waver by 5 percent without a jump
        // in the wave.
        phase += 2 * std::numbers::pi * pitch * (1 + 0.05 * std::sin(2 * std::numbers::pi * 3 * t)) / Rate;
        double sound = 0;
        for (int harmonic = 1; harmonic <= 12; ++harmonic)
            sound += std::sin(harmonic * phase) / harmonic;
        // Swells and falls silent once per syllable: with 3 syllables a second, every third of a
        // second.
        double envelope = std::abs(std::sin(std::numbers::pi * syllables * t));
        voice[i] = static_cast<float>(0.15 * envelope * sound) + breath(random) * static_cast<float>(envelope);
    }
    return voice;
}

double Energy(std::span<const float> samples)
{
    double sum = 0;
    for (float sample : samples)
        sum += double(sample) * sample;
    return sum;
}

double Decibels(double from, double to)
{
    // The factor is 10 because these are energies. A hundredth of the energy gives -20, and a
    // negative result means quieter.
    return 10 * std::log10(to / from);
}

/// The speaker's voice reaches the microphone 25 ms later, with a reflection 7 ms after that; then the speaker falls
/// silent and the trainee speaks alone.
TEST(EchoCancellerTests, TheSpeakersEchoIsTakenOutAndTheTraineesVoiceIsLeft)
{
    EchoCanceller canceller(Rate, false);
    auto played = Voice(6, 120, 3, 1);
    // Adds three seconds of silence, during which only the trainee is heard.
    played.resize(played.size() + 3 * Rate);
    auto trainee = Voice(3, 190, 2.3, 2);
    std::vector<float> recorded(played.size());
    for (size_t i = 0; i < recorded.size(); ++i) {
        if (i >= 1200)
            recorded[i] += 0.5f * played[i - 1200];
        if (i >= 1536)
            recorded[i] -= 0.2f * played[i - 1536];
        if (i >= 6 * Rate)
            recorded[i] += trainee[i - 6 * Rate];
    }

    std::vector<float> sent;
    for (size_t at = 0; at + Block <= played.size(); at += Block) {
        // The played block goes in before the recording that belongs to it. Nine seconds make 900
        // whole blocks, so none is left over.
        canceller.Played(std::span(played).subspan(at, Block));
        auto processed = canceller.Recorded(std::span(recorded).subspan(at, Block));
        sent.insert(sent.end(), processed.begin(), processed.end());
    }
    ASSERT_EQ(sent.size(), recorded.size());

    // After two seconds to learn the room.
    auto echo = std::span(recorded).subspan(2 * Rate, 4 * Rate);
    auto echoSent = std::span(sent).subspan(2 * Rate, 4 * Rate);
    double reduction = Decibels(Energy(echo), Energy(echoSent));
    EXPECT_LT(reduction, -20) << "the echo is only " << reduction << " dB quieter";

    auto voice = std::span(recorded).subspan(6 * Rate + Rate / 2);
    // Starts half a second into the trainee's part, past the change from one speaker to the other.
    auto voiceSent = std::span(sent).subspan(6 * Rate + Rate / 2);
    double kept = Decibels(Energy(voice), Energy(voiceSent));
    EXPECT_GT(kept, -4) << "the trainee's voice lost " << -kept << " dB";
    // The canceller's filter banks delay what it sends by a few milliseconds.
    double best = 0;
    size_t bestLag = 0;
    for (size_t lag = 0; lag < Block; ++lag) {
        double product = 0;
        for (size_t i = 0; i + lag < voice.size(); ++i)
            product += double(voice[i]) * voiceSent[i + lag];
        if (product > best) {
            best = product;
            bestLag = lag;
        }
    }
    // Energy alone would also accept noise of the right loudness. This is the correlation at the
    // best lag below 10 ms, scaled so that an exact copy gives 1.
    EXPECT_GT(best / std::sqrt(Energy(voice) * Energy(voiceSent)), 0.6) << "at " << bestLag;
}

TEST(EchoCancellerTests, PartFramesWaitUntilTheyAreWholeAndOnlyItsRatesAreTaken)
{
    EchoCanceller canceller(16000);
    std::vector<float> part(100, 0.1f);
    // A frame at 16000 is 160 samples. 100 wait, 150 more make one frame with 90 left over, and 70
    // more complete the next.
    EXPECT_TRUE(canceller.Recorded(part).empty());
    EXPECT_EQ(canceller.Recorded(std::vector<float>(150, 0.1f)).size(), 160u);
    EXPECT_EQ(canceller.Recorded(std::vector<float>(70, 0.1f)).size(), 160u);
    EXPECT_THROW(EchoCanceller(44100), std::invalid_argument);
}

} // namespace
} // namespace ViviruZI::Engine
