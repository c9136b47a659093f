/*
 * Checks the gain, the echo veto, the fades and the turn gate of MicrophoneGate. Process works on
 * a frame in place and reports whether it is muted and how many samples clipped; Hear feeds it a
 * whole sound in 20 ms frames and joins what comes out. The gate carries its gain and noise floor
 * from frame to frame, so the order of the sounds matters and separate cases use separate gates.
 * The turn gate runs on times passed in by the caller, which Reopen steps, so no test waits in
 * real time.
 */
#include "AiConversation/Voice/MicrophoneGate.h"

#include "Engine/Support/Spoken.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <span>

namespace ViviruZI::AiConversation {
namespace {

constexpr Duration Frame = 20ms;

/// Ticks every 10 ms from `from` until the gate reopens, and gives when it did, in seconds, and how.
std::pair<double, MicrophoneGate::Reopening> Reopen(MicrophoneGate& gate, double from,
                                                    const std::function<bool(double)>& audible)
{
    // Stops after 60 simulated seconds, so a gate that stays shut fails the test by the exception
    // below instead of hanging it.
    for (double at = from; at < from + 60; at += 0.01)
        if (auto reopened = gate.Tick(FromSeconds(at), audible(at)))
            return {at, *reopened};
    throw std::runtime_error("the gate stayed shut");
}

TEST(MicrophoneGateTests, AFrameThatWouldClipGoesOutAtTheTargetAndLowersTheGainAtOnceUnlessMuted)
{
    for (const bool avatarAudible : {false, true}) {
        SCOPED_TRACE(avatarAudible);
        MicrophoneGate gate;
        std::vector<float> samples(480, 0.5f);
        auto frame = gate.Process(samples, avatarAudible, true, false, Frame);
        EXPECT_EQ(frame.Muted, avatarAudible);
        // 0.5 times 1.8 is the target of 0.9. A muted frame is scaled to 0.9 as well, but the
        // stored gain keeps its initial value, so the avatar's own sound does not set the gain for
        // the speaker's.
        EXPECT_NEAR(gate.Gain(), avatarAudible ? MicrophoneGate::InitialGain : 1.8, 1e-4);
        EXPECT_THAT(samples, testing::Each(testing::FloatNear(0.9f, 1e-5f)));
        EXPECT_EQ(frame.Clipped, 0);
    }
}

TEST(MicrophoneGateTests, HeldFramesGoOutAsZerosOfTheirLengthAndLeaveTheGainAndTheRoomAlone)
{
    MicrophoneGate gate;
    std::vector<float> short_(16, 0.05f);
    std::vector<float> long_(32, 0.05f);
    EXPECT_TRUE(gate.Process(short_, false, true, true, Frame).Muted);
    // Asked for 16 zeros first and 32 later, the silence has to follow the length of the frame.
    EXPECT_EQ(gate.SilenceOf(16).size(), 16u);
    EXPECT_TRUE(gate.Process(long_, false, true, true, Frame).Muted);
    EXPECT_THAT(gate.SilenceOf(32), testing::AllOf(testing::SizeIs(32), testing::Each(0.0f)));
    EXPECT_EQ(gate.Gain(), MicrophoneGate::InitialGain);
    // Held frames at 0.05 must not count as room noise, or the floor would leave 0.
    EXPECT_EQ(gate.NoiseFloor(), 0);
}

TEST(MicrophoneGateTests, TheEchoGateVetoesWhileTheAvatarIsAudibleUnlessThePlatformCancels)
{
    MicrophoneGate gate;
    std::vector<float> samples(480, 0.01f);
    auto frame = gate.Process(samples, true, true, false, Frame);
    EXPECT_TRUE(frame.Vetoed && frame.Muted);
    // The flags after the samples are: avatar audible, echo gate on, frame held. With the echo
    // gate off, the same audible avatar mutes nothing.
    EXPECT_FALSE(gate.Process(samples, true, false, false, Frame).Muted);

    MicrophoneGate cancelled;
    cancelled.PlatformCancelsEcho = true;
    std::vector<float> untouched(480, 0.01f);
    // Where the platform cancels the echo, the gate applies no gain either: the samples come out
    // exactly as they went in.
    EXPECT_FALSE(cancelled.Process(untouched, false, false, false, Frame).Muted);
    EXPECT_THAT(untouched, testing::Each(0.01f));
}

constexpr int Rate = 48000;

std::vector<float> Tone(float peak, double hertz, double seconds)
{
    std::vector<float> samples(static_cast<size_t>(seconds * Rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = peak * static_cast<float>(std::sin(2 * M_PI * hertz * static_cast<double>(i) / Rate));
    return samples;
}

// What left the gate over a whole sound: the processed samples in order, and the clipped counts of
// its frames added up.
struct Sent {
    std::vector<float> Samples;
    int Clipped = 0;
};

/// The sound as unmuted frames of 20 ms, and what of it goes out.
Sent Hear(MicrophoneGate& gate, std::span<const float> sound)
{
    Sent sent;
    const auto length = static_cast<size_t>(Rate * ToSeconds(Frame));
    for (size_t start = 0; start < sound.size(); start += length) {
        // Each frame is a copy, because Process writes into it and the caller's sound must stay as
        // it was for comparison. The last frame is cut at the end of the sound and may be shorter.
        std::vector<float> samples(sound.begin() + static_cast<long>(start),
                                   sound.begin() + static_cast<long>(std::min(sound.size(), start + length)));
        sent.Clipped += gate.Process(samples, false, true, false, Frame).Clipped;
        sent.Samples.insert(sent.Samples.end(), samples.begin(), samples.end());
    }
    return sent;
}

void Hear(MicrophoneGate& gate, float peak, double hertz, double seconds)
{
    Hear(gate, Tone(peak, hertz, seconds));
}

float PeakOf(std::span<const float> samples)
{
    float peak = 0;
    for (float sample : samples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

/// The level of `samples` in the 20 ms blocks in which `reference` sounds.
double SoundingLevel(std::span<const float> samples, std::span<const float> reference)
{
    // A block is 48000 / 50 = 960 samples. The threshold is a hundredth of the reference's own
    // peak, so a quiet sound is measured by the same rule as a loud one.
    return Testing::SoundingLevel(samples, reference, Rate / 50, 0.01 * PeakOf(reference));
}

TEST(MicrophoneGateTests, AToneFromTheFirstFrameIsLevelledWithoutAClippedSample)
{
    struct Case {
        float Peak;
        double Hertz;
    };
    for (const auto [peak, hertz] : {Case{0.3f, 440}, Case{0.05f, 440}, Case{0.03f, 300}, Case{0.8f, 200}}) {
        SCOPED_TRACE(peak);
        MicrophoneGate gate;
        // Four seconds give the gain time to settle, and only the last one is measured below. A
        // sine with a peak of 0.9 has a level of 0.9 / 1.414, about 0.636.
        const auto sent = Hear(gate, Tone(peak, hertz, 4));
        EXPECT_EQ(sent.Clipped, 0);
        // A square wave of a clipped sine would have its level near its peak.
        const auto last = std::span(sent.Samples).last(Rate);
        EXPECT_NEAR(PeakOf(last), MicrophoneGate::TargetPeak, 0.02);
        EXPECT_NEAR(SoundingLevel(last, last), MicrophoneGate::TargetPeak / std::sqrt(2), 0.02);
    }
}

TEST(MicrophoneGateTests, ASentenceIsBroughtToTheTargetWithoutAClippedSampleFromTheFirstFrameOrAfterQuiet)
{
    // At -20 dBFS: its peak at a tenth of full scale.
    auto sentence =
        Testing::SpokenByEspeak("Good morning Dana. I am sorry your pallets are late again. Let me find out what "
                                "happened, and I will call you back before noon.");
    const float peak = PeakOf(sentence);
    for (auto& sample : sentence)
        sample *= 0.1f / peak;
    // From its first sample, from its first loud frame on, and after the quiet of a room.
    const auto loud = static_cast<size_t>(std::ranges::find_if(sentence, [](float s) { return std::abs(s) > 0.05f; }) -
                                          sentence.begin());
    std::vector<float> afterQuiet(3 * Rate, 0.001f);
    afterQuiet.insert(afterQuiet.end(), sentence.begin(), sentence.end());
    for (const std::span<const float> heard :
         {std::span<const float>(sentence), std::span<const float>(sentence).subspan(loud),
          std::span<const float>(afterQuiet)}) {
        SCOPED_TRACE(heard.size());
        MicrophoneGate gate;
        const auto sent = Hear(gate, heard);
        EXPECT_EQ(sent.Clipped, 0);
        // Bringing a peak of 0.1 to 0.9 takes a gain of 9, so the sent level should be nine times
        // the heard one, within 3 dB, a factor of about 1.41 either way. Both levels use the
        // blocks in which the heard sound is present, so pauses do not pull them down.
        const double target = SoundingLevel(heard, heard) * MicrophoneGate::TargetPeak / 0.1;
        EXPECT_NEAR(20 * std::log10(SoundingLevel(sent.Samples, heard) / target), 0, 3);
    }
}

TEST(MicrophoneGateTests, AHumIsNoSpeechFromTheFirstFrameOnWhileSpeechOverItIsLevelled)
{
    MicrophoneGate gate;
    // The steady hum has to end up in the noise floor, at its peak of 0.01. Taken for speech, it
    // would drive the gain towards 0.9 / 0.01 = 90.
    Hear(gate, 0.01f, 50, 10);
    EXPECT_LE(gate.Gain(), MicrophoneGate::InitialGain);
    EXPECT_NEAR(gate.NoiseFloor(), 0.01, 0.001);

    // Speech at 0.1 is brought towards the target peak of 0.9.
    Hear(gate, 0.1f, 220, 2);
    EXPECT_NEAR(gate.Gain(), 9, 0.5);

    // The hum again: the gain stays where speech left it.
    Hear(gate, 0.01f, 50, 10);
    EXPECT_NEAR(gate.Gain(), 9, 2);
}

TEST(MicrophoneGateTests, TheSoundFadesIntoSilenceWhenTheFramesAreMutedAndBackWhenTheyAreNot)
{
    // 240 samples at 48 kHz are a fade of 5 ms. That is shorter than the frames of 320 samples, so
    // each fade ends inside the frame in which it began.
    constexpr size_t FadeSamples = 240;
    MicrophoneGate gate;
    std::vector<float> sent;
    for (const bool muted : {false, false, true, true, false}) {
        std::vector<float> samples(320, 0.8f);
        const auto out = gate.Outgoing(samples, muted, Rate);
        sent.insert(sent.end(), out.begin(), out.end());
    }

    float steepest = 0;
    for (size_t i = 1; i < sent.size(); ++i)
        steepest = std::max(steepest, std::abs(sent[i] - sent[i - 1]));
    // A straight fade between 0 and 0.8 over 240 samples moves about 0.0033 a sample; a hard cut
    // would show up here as one step of 0.8.
    EXPECT_LE(steepest, 0.8f / FadeSamples + 1e-4f);
    // The first frame fades in as well, since the gate starts from silence.
    EXPECT_LT(sent.front(), 0.01f);
    EXPECT_FLOAT_EQ(sent[FadeSamples], 0.8f);
    EXPECT_THAT(std::span(sent).subspan(320, 320), testing::Each(0.8f));
    // The frames start at 0, 320, 640, 960 and 1280. The fade out begins near full level at 640
    // and is at zero by 880; the fade in from 1280 is complete by 1520.
    EXPECT_GT(sent[640], 0.79f);
    EXPECT_EQ(sent[640 + FadeSamples], 0.0f);
    EXPECT_THAT(std::span(sent).subspan(960, 320), testing::Each(0.0f));
    EXPECT_FLOAT_EQ(sent[1280 + FadeSamples], 0.8f);
}

TEST(MicrophoneGateTests, ATurnReopensAtTheLaterOfItsTailAndAQuarterSecondAfterTheWords)
{
    MicrophoneGate gate;
    // Close gives true when it shuts an open gate, and false while the gate is shut already.
    EXPECT_TRUE(gate.Close(10s));
    EXPECT_FALSE(gate.Close(10100ms));
    gate.EndOfWords(10200ms);
    auto [at, reopened] = Reopen(gate, 10.2, [](double time) { return time < 10.3; });
    // The words end at 10.2 and the sound at 10.3, and the gate reopens at 10.6: 400 ms after the
    // words and 300 ms after the last sound. The tolerance covers one tick of 10 ms and rounding.
    EXPECT_NEAR(at, 10.6, 0.015);
    EXPECT_FALSE(reopened.ByCap);
    EXPECT_FALSE(gate.IsShut());
}

TEST(MicrophoneGateTests, WithoutAnEndOfSpeechItWaitsForEightTenthsOfQuiet)
{
    MicrophoneGate gate;
    gate.Close(0s);
    // With no EndOfWords there is only the quiet to go by, and SinceWords stays empty.
    auto [at, reopened] = Reopen(gate, 0, [](double) { return false; });
    EXPECT_NEAR(at, 0.8, 0.015);
    EXPECT_FALSE(reopened.SinceWords);
}

TEST(MicrophoneGateTests, AVoiceThatGoesOnAfterTheLastFragmentReopensByTheCap)
{
    MicrophoneGate gate;
    gate.Close(0s);
    gate.Close(1s);
    // The sound never stops, so quiet cannot reopen the gate; the cap does, at 4 s, three seconds
    // after the second Close.
    auto [at, reopened] = Reopen(gate, 1, [](double) { return true; });
    EXPECT_NEAR(at, 4.0, 0.015);
    EXPECT_TRUE(reopened.ByCap);
}

} // namespace
} // namespace ViviruZI::AiConversation
