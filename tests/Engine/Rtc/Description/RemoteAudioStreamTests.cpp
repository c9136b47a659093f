#include "Engine/Rtc/Description/MediaTracks.h"

#include "Core/Support/ManualClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

namespace ViviruZI::Engine {
namespace {

constexpr int Rate = AudioFormat::SampleRate;
constexpr int Channels = AudioFormat::Channels;
constexpr double Amplitude = 0.5;
/// The 100 ms that the cut below drops hold 40¼ waves: a bare cut would jump by two thirds of the amplitude.
constexpr double Hertz = 402.5;

/// The next `milliseconds` of a steady tone, in both channels.
std::vector<float> Tone(int& frame, int milliseconds, double hertz = Hertz)
{
    std::vector<float> samples;
    for (const int end = frame + Rate * milliseconds / 1000; frame < end; ++frame) {
        const auto value =
            static_cast<float>(Amplitude * std::sin(2 * std::numbers::pi * hertz * frame / static_cast<double>(Rate)));
        samples.insert(samples.end(), Channels, value);
    }
    return samples;
}

std::vector<float> TakeAll(RemoteAudioStream& stream)
{
    std::vector<float> taken(static_cast<size_t>(Rate * Channels));
    taken.resize(stream.Take(taken));
    return taken;
}

TEST(RemoteAudioStreamTests, ABacklogIsCutBackTo60MillisecondsWithoutAClick)
{
    Testing::ManualClock clock;
    RemoteAudioStream stream;
    int frame = 0;
    stream.Append(Tone(frame, 20));
    stream.Append(Tone(frame, 20));
    std::vector<float> first(static_cast<size_t>(Rate * Channels / 50));
    ASSERT_EQ(stream.Take(first), first.size());
    auto played = first;
    // A burst after a stall: once 160 ms wait they are cut back to 60 (and at most 20 more, where the waves agree), and
    // 20 ms more follow.
    for (int chunk = 0; chunk < 8; ++chunk)
        stream.Append(Tone(frame, 20));
    const auto rest = TakeAll(stream);
    EXPECT_GE(rest.size(), static_cast<size_t>(Rate * Channels * 80 / 1000));
    EXPECT_LE(rest.size(), static_cast<size_t>(Rate * Channels * 100 / 1000));
    played.insert(played.end(), rest.begin(), rest.end());

    // A steady tone moves by at most 2π·f/rate of its amplitude from one frame to the next; the fade adds little.
    const double steadyStep = Amplitude * 2 * std::numbers::pi * Hertz / Rate;
    double largest = 0;
    for (size_t at = Channels; at < played.size(); ++at)
        largest = std::max(largest, static_cast<double>(std::abs(played[at] - played[at - Channels])));
    EXPECT_LT(largest, steadyStep * 1.5);
}

TEST(RemoteAudioStreamTests, WhatComesWhileTheMixerIsAwayWaitsForIt)
{
    Testing::ManualClock clock;
    RemoteAudioStream stream;
    int frame = 0;
    std::vector<float> block(static_cast<size_t>(Rate * Channels / 50));
    stream.Append(Tone(frame, 20));
    ASSERT_EQ(stream.Take(block), block.size());
    // The mixer is away for 400 ms, and comes back to take all that fell due.
    for (int chunk = 0; chunk < 20; ++chunk) {
        clock.Advance(std::chrono::milliseconds(20));
        stream.Append(Tone(frame, 20));
    }
    EXPECT_EQ(TakeAll(stream).size(), static_cast<size_t>(Rate * Channels * 400 / 1000));

    // Beyond the second that it is waited for, what came meanwhile is cut back as any backlog is.
    clock.Advance(std::chrono::seconds(3));
    stream.Append(Tone(frame, 1000));
    stream.Append(Tone(frame, 200));
    const auto kept = TakeAll(stream).size();
    EXPECT_GE(kept, static_cast<size_t>(Rate * Channels * 60 / 1000));
    EXPECT_LE(kept, static_cast<size_t>(Rate * Channels * 80 / 1000));
}

TEST(RemoteAudioStreamTests, AStreamThatKeepsEverythingCutsNothing)
{
    Testing::ManualClock clock;
    RemoteAudioStream stream;
    stream.KeepEverything();
    int frame = 0;
    std::vector<float> block(static_cast<size_t>(Rate * Channels / 50));
    stream.Append(Tone(frame, 20));
    ASSERT_EQ(stream.Take(block), block.size());
    stream.Append(Tone(frame, 800));
    // A standing backlog of silence stays too.
    std::vector<float> silence(static_cast<size_t>(Rate * Channels / 10));
    stream.Append(silence);
    for (int taken = 0; taken < 40; ++taken) {
        stream.Append(std::vector<float>(block.size()));
        ASSERT_EQ(stream.Take(block), block.size());
    }
    EXPECT_EQ(TakeAll(stream).size(), static_cast<size_t>(Rate * Channels * 900 / 1000));
}

/// Takes and appends 10 ms at a time for `milliseconds`, as a steady far end and the mixer do: what waits stays what it
/// was, unless the stream lets some of it go.
void PlayAlong(RemoteAudioStream& stream, int& frame, int milliseconds, bool loud)
{
    std::vector<float> block(static_cast<size_t>(Rate * Channels / 100));
    for (int played = 0; played < milliseconds; played += 10) {
        auto next = Tone(frame, 10);
        if (!loud)
            std::ranges::fill(next, 0.0f);
        stream.Append(next);
        ASSERT_EQ(stream.Take(block), block.size());
    }
}

TEST(RemoteAudioStreamTests, AStandingBacklogIsLetGoInAPauseAndNeverInsideTheSound)
{
    RemoteAudioStream stream;
    int frame = 0;
    // A slow start: 100 ms wait before the steady flow begins, which no late packet needs.
    stream.Append(Tone(frame, 100));
    PlayAlong(stream, frame, 2000, true);
    std::vector<float> rest(static_cast<size_t>(Rate * Channels));
    // Through two seconds of sound nothing was cut out of it.
    EXPECT_EQ(stream.Take(rest), static_cast<size_t>(Rate * Channels / 10));

    stream.Append(Tone(frame, 100));
    PlayAlong(stream, frame, 1000, false);
    // Within the pause the backlog comes down to the 10 ms that are kept for packets that come a little late.
    EXPECT_EQ(stream.Take(rest), static_cast<size_t>(Rate * Channels / 100));
}

// A lost packet holds those behind it for the jitter buffer's wait: the mixer finds nothing, and then they all come at
// once. Once that happened the stream keeps as much in hand, through the pauses too, and the next hold is no hole.
TEST(RemoteAudioStreamTests, AStreamThatRanDryKeepsEnoughInHandForTheNextHold)
{
    Testing::ManualClock clock;
    RemoteAudioStream stream;
    int frame = 0;
    std::vector<float> block(static_cast<size_t>(Rate * Channels / 100));
    const auto hold = [&](int milliseconds) {
        size_t missing = 0;
        for (int held = 0; held < milliseconds; held += 10) {
            clock.Advance(std::chrono::milliseconds(10));
            missing += block.size() - stream.Take(block);
        }
        stream.Append(Tone(frame, milliseconds));
        return missing;
    };
    PlayAlong(stream, frame, 500, true);
    EXPECT_EQ(hold(100), static_cast<size_t>(Rate * Channels / 10)) << "the first hold is a hole";
    PlayAlong(stream, frame, 500, true);
    PlayAlong(stream, frame, 1000, false);
    EXPECT_EQ(hold(100), 0u);
    // A burst after a second hold in a row is no backlog to cut either.
    EXPECT_EQ(hold(100), 0u);
}

/// A path that holds the far end's packets back: from `At` (ms into the call), those due within `For` ms come all at
/// once at its end, as behind a packet that the jitter buffer waits for.
struct Hold {
    int At;
    int For;
};

struct Arrivals {
    const char* Name;
    std::vector<Hold> Holds;
    /// Where the far end stops sending, if it does.
    int StopsAt = 0;
};

/// What the mixer played, in 10 ms blocks from its first sound: how many were digital zeros between sound (a hole),
/// and how many were not the far end's tone (quiet, or another sound), as a listener counts them.
struct Heard {
    int Holes = 0;
    int NotTheTone = 0;
    /// Blocks of digital zeros from the last sound on.
    int SilentAtTheEnd = 0;
};

/// Each 10 ms of `played`, as a listener hears it: 1 the tone, 0 digital zeros, -1 anything else (quiet, or
/// another sound).
std::vector<int> BlocksOf(const std::vector<float>& played, double hertz)
{
    constexpr size_t Block = Rate / 100 * Channels;
    std::vector<int> blocks;
    for (size_t at = 0; at + Block <= played.size(); at += Block) {
        const auto samples = std::span(played).subspan(at, Block);
        double real = 0;
        double imaginary = 0;
        double energy = 0;
        for (size_t i = 0; i < samples.size(); i += Channels) {
            const double phase = 2 * std::numbers::pi * hertz * static_cast<double>(i / Channels) / Rate;
            real += samples[i] * std::cos(phase);
            imaginary += samples[i] * std::sin(phase);
            energy += double(samples[i]) * samples[i];
        }
        const double share = energy > 0 ? 2 * (real * real + imaginary * imaginary) / (Block / Channels * energy) : 0;
        blocks.push_back(std::ranges::all_of(samples, [](float sample) { return sample == 0; }) ? 0
                         : std::sqrt(energy / (Block / Channels)) > 0.02 && share > 0.5         ? 1
                                                                                                : -1);
    }
    return blocks;
}

/// A steady tone of 20 ms packets through `arrivals` for `milliseconds`, into a stream that the mixer reads a block at
/// a time at its own pace.
Heard PlayThrough(const Arrivals& arrivals, int milliseconds, std::vector<float>* played = nullptr)
{
    Testing::ManualClock clock;
    RemoteAudioStream stream;
    int frame = 0;
    std::vector<float> output;
    std::vector<float> block(static_cast<size_t>(AudioFormat::BlockFrames * Channels));
    int framesDue = 0;
    for (int now = 0, sent = 0; now < milliseconds; ++now) {
        clock.Advance(std::chrono::milliseconds(1));
        for (; (arrivals.StopsAt == 0 || sent < arrivals.StopsAt) && sent <= now; sent += 20) {
            const auto held = std::ranges::find_if(arrivals.Holds, [&](const Hold& hold) {
                return sent >= hold.At && sent < hold.At + hold.For && now < hold.At + hold.For;
            });
            if (held != arrivals.Holds.end())
                break;
            stream.Append(Tone(frame, 20));
        }
        for (framesDue += Rate / 1000; framesDue >= AudioFormat::BlockFrames; framesDue -= AudioFormat::BlockFrames) {
            std::ranges::fill(block, 0.0f);
            stream.Read(block);
            output.insert(output.end(), block.begin(), block.end());
        }
    }
    if (played)
        *played = output;

    const auto blocks = BlocksOf(output, Hertz);
    Heard heard;
    const auto first = std::ranges::find(blocks, 1);
    const auto last = std::ranges::find(blocks.rbegin(), blocks.rend(), 1).base();
    for (auto at = first; at < last; ++at) {
        heard.Holes += *at == 0;
        heard.NotTheTone += *at != 1;
    }
    heard.SilentAtTheEnd = static_cast<int>(std::count(last, blocks.end(), 0));
    return heard;
}

// Whatever the path holds back, the mixer plays no digital zeros in the middle of the far end's voice, and the sound
// that stands in for what is missing, and its joins to what comes, carry on the voice's tone.
TEST(RemoteAudioStreamTests, HoldsInTheMiddleOfTheVoiceAreNeitherHolesNorOtherSounds)
{
    const std::vector<Arrivals> table{
        {"a wait just after the first packet", {{20, 80}}},
        {"a lost packet waited for", {{1000, 80}}},
        {"late packets, one after another", {{1000, 160}, {1300, 120}, {1500, 180}, {2100, 100}}},
        {"the jitter buffer's longest wait", {{1000, 400}}},
        {"holds that outgrow the cushion", {{1000, 60}, {1600, 140}, {2400, 240}, {3000, 320}}},
    };
    for (const auto& arrivals : table) {
        const auto heard = PlayThrough(arrivals, 4000);
        EXPECT_EQ(heard.Holes, 0) << arrivals.Name;
        EXPECT_EQ(heard.NotTheTone, 0) << arrivals.Name;
    }
}

// On a path that holds nothing back the stream plays what came and nothing else; a far end that stops is not made up
// for long.
TEST(RemoteAudioStreamTests, WhatIsMadeUpIsOnlyEverForAHold)
{
    std::vector<float> played;
    EXPECT_EQ(PlayThrough({"a steady path", {}}, 2000, &played).NotTheTone, 0);
    int frame = 0;
    const auto sent = Tone(frame, 1900);
    const auto nonZero = [](float sample) { return sample != 0; };
    const auto from =
        (std::ranges::find_if(played, nonZero) - played.begin()) - (std::ranges::find_if(sent, nonZero) - sent.begin());
    ASSERT_GE(played.size(), sent.size() + static_cast<size_t>(from));
    EXPECT_TRUE(std::ranges::equal(sent, std::span(played).subspan(static_cast<size_t>(from), sent.size())));

    const auto stopped = PlayThrough({"a far end that stops", {}, 1000}, 3000);
    EXPECT_GT(stopped.SilentAtTheEnd, 100) << "of 10 ms blocks";
}

// A far end that stops in the middle of its voice is not cut off: what stands in for it dies away, and no 10 ms of it
// is much quieter than the 10 ms before, down to the silence. A sound that falls to nothing in one sample is a click.
TEST(RemoteAudioStreamTests, AFarEndThatStopsMidVoiceFadesOutWithoutAClick)
{
    std::vector<float> played;
    const auto stopped = PlayThrough({"a far end that stops", {}, 1000}, 3000, &played);
    ASSERT_GT(stopped.SilentAtTheEnd, 100) << "of 10 ms blocks";

    constexpr size_t Block = Rate / 100 * Channels;
    std::vector<double> peaks;
    for (size_t at = 0; at + Block <= played.size(); at += Block) {
        double peak = 0;
        for (const float sample : std::span(played).subspan(at, Block))
            peak = std::max(peak, static_cast<double>(std::abs(sample)));
        peaks.push_back(peak);
    }
    const auto sounding = std::ranges::find_if(peaks, [](double peak) { return peak > 0; });
    ASSERT_NE(sounding, peaks.end());
    double largestDrop = 0;
    for (auto at = std::next(sounding); at < peaks.end(); ++at)
        largestDrop = std::max(largestDrop, *std::prev(at) - *at);
    EXPECT_LT(largestDrop, Amplitude * 0.15);
}

// A backlog cut short inside a steady voice joins it where its waves agree: a bare cut of the 100 ms below would put
// the tone against itself in opposite phase, a dip that a listener hears as a gap.
TEST(RemoteAudioStreamTests, ABacklogCutInsideASteadyVoiceLeavesNoDip)
{
    Testing::ManualClock clock;
    RemoteAudioStream stream;
    constexpr double halfAWaveOut = 405; // 100 ms hold 40½ waves of it
    int frame = 0;
    stream.Append(Tone(frame, 20, halfAWaveOut));
    stream.Append(Tone(frame, 20, halfAWaveOut));
    std::vector<float> played(static_cast<size_t>(Rate * Channels / 50));
    ASSERT_EQ(stream.Take(played), played.size());
    for (int chunk = 0; chunk < 8; ++chunk)
        stream.Append(Tone(frame, 20, halfAWaveOut));
    const auto rest = TakeAll(stream);
    ASSERT_LT(rest.size(), static_cast<size_t>(Rate * Channels / 10)) << "cut short";
    played.insert(played.end(), rest.begin(), rest.end());
    EXPECT_TRUE(std::ranges::all_of(BlocksOf(played, halfAWaveOut), [](int block) { return block == 1; }));
}

// Of a run of lost packets, the decoder recovers only the last from the next packet's copy, and fades what it makes up
// for the others to silence within a few packets (and the converter after it hands on silence for a gap it filled).
// The stream makes those stretches up from the voice before them, and joins the sound after them, so that a steady
// voice never drops out and never jumps.
TEST(RemoteAudioStreamTests, WhatTheDecoderMadeUpForLostPacketsIsMadeUpAtTheVoicesLevel)
{
    for (const int lost : {1, 2, 3, 6, 12}) {
        SCOPED_TRACE(::testing::Message() << lost << " packets in a row");
        RemoteAudioStream stream;
        int frame = 0;
        std::vector<float> played;
        const auto take = [&] {
            const auto taken = TakeAll(stream);
            played.insert(played.end(), taken.begin(), taken.end());
        };
        for (int packet = 0; packet < 10; ++packet) {
            stream.Append(Tone(frame, 20));
            take();
        }
        for (int packet = 0; packet < lost; ++packet) {
            frame += Rate / 50;
            stream.Append(std::vector<float>(static_cast<size_t>(Rate / 50 * Channels)),
                          RemoteAudioStream::Decoded::MadeUp);
            take();
        }
        for (int packet = 0; packet < 10; ++packet) {
            stream.Append(Tone(frame, 20));
            take();
        }
        EXPECT_TRUE(std::ranges::all_of(BlocksOf(played, Hertz), [](int block) { return block == 1; }));
        // The join leaves out, or adds, at most half the period repeated, which is at most 20 ms.
        EXPECT_NEAR(static_cast<double>(played.size()) / Channels, (20 + lost) * Rate / 50, Rate / 100)
            << "the stream is as long as what was sent";
        double largest = 0;
        for (size_t at = Channels; at < played.size(); ++at)
            largest = std::max(largest, static_cast<double>(std::abs(played[at] - played[at - Channels])));
        EXPECT_LT(largest, Amplitude / 4) << "a step within one sample";
    }
}

/// `samples` at `gain`, which goes from `from` to `to` across them.
std::vector<float> Faded(std::vector<float> samples, double from, double to)
{
    const auto frames = samples.size() / Channels;
    for (size_t at = 0; at < samples.size(); ++at)
        samples[at] *= static_cast<float>(std::lerp(from, to, static_cast<double>(at / Channels) / frames));
    return samples;
}

// After a loss the decoder gives what it decodes at the level of its own concealment first, which had faded: in
// Opus's CELT mode the first packet comes back at about a third of the voice's level, in its SILK mode the packets
// after a run of losses rise from a fortieth over two or three. The stream brings them back to the voice's level, and
// leaves them as they are once the decoder is back.
TEST(RemoteAudioStreamTests, WhatTheDecoderGivesJustAfterALossIsBroughtBackToTheVoicesLevel)
{
    const struct {
        const char* Name;
        int Lost;
        std::vector<std::pair<double, double>> After;
    } cases[] = {
        {"a third after one made up", 1, {{1.0 / 3, 1.0 / 3}}},
        {"rising from a fortieth after two made up", 2, {{1.0 / 40, 0.1}, {0.1, 0.3}, {0.3, 1}}},
        {"rising after one recovered", 0, {{0.5, 0.1}, {0.1, 0.25}, {0.25, 1}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        RemoteAudioStream stream;
        int frame = 0;
        std::vector<float> played;
        const auto take = [&] {
            const auto taken = TakeAll(stream);
            played.insert(played.end(), taken.begin(), taken.end());
        };
        for (int packet = 0; packet < 10; ++packet) {
            stream.Append(Tone(frame, 20));
            take();
        }
        for (int packet = 0; packet < test.Lost; ++packet) {
            frame += Rate / 50;
            stream.Append(std::vector<float>(static_cast<size_t>(Rate / 50 * Channels)),
                          RemoteAudioStream::Decoded::MadeUp);
            take();
        }
        for (const auto& [from, to] : test.After) {
            stream.Append(Faded(Tone(frame, 20), from, to), RemoteAudioStream::Decoded::AfterLoss);
            take();
        }
        for (int packet = 0; packet < 10; ++packet) {
            stream.Append(Tone(frame, 20));
            take();
        }
        int lastPacket = frame - Rate / 50;
        const auto last = Tone(lastPacket, 20);
        const auto blocks = BlocksOf(played, Hertz);
        EXPECT_TRUE(std::ranges::all_of(blocks, [](int block) { return block == 1; }));
        double lowest = Amplitude;
        double highest = 0;
        constexpr size_t Block = Rate / 100 * Channels;
        for (size_t at = 0; at + Block <= played.size(); at += Block) {
            const auto level = std::sqrt(
                2 * std::inner_product(played.begin() + at, played.begin() + at + Block, played.begin() + at, 0.0) /
                Block);
            lowest = std::min(lowest, level);
            highest = std::max(highest, level);
        }
        EXPECT_GT(lowest, Amplitude / 2) << "no 10 ms falls to half the voice's level";
        EXPECT_LT(highest, Amplitude * 1.05) << "nothing is raised above it";
        EXPECT_TRUE(std::equal(last.begin(), last.end(), played.end() - static_cast<std::ptrdiff_t>(last.size())))
            << "the sound once the decoder is back is as it came";
    }
}

// Where the far end was quiet before a loss, what comes after it is not raised: a voice that stops at a loss stays
// stopped.
TEST(RemoteAudioStreamTests, WhatTheDecoderGivesAfterALossInAPauseIsNotRaised)
{
    RemoteAudioStream stream;
    const std::vector<float> hush(static_cast<size_t>(Rate / 50 * Channels), 0.001f);
    stream.Append(std::vector<float>(static_cast<size_t>(Rate / 10 * Channels)));
    stream.Append(hush, RemoteAudioStream::Decoded::AfterLoss);
    auto expected = std::vector<float>(static_cast<size_t>(Rate / 10 * Channels));
    expected.insert(expected.end(), hush.begin(), hush.end());
    EXPECT_EQ(TakeAll(stream), expected);
}

// Where the far end was quiet before the loss, what was made up stays quiet.
TEST(RemoteAudioStreamTests, WhatTheDecoderMadeUpAfterQuietStaysQuiet)
{
    RemoteAudioStream stream;
    stream.Append(std::vector<float>(static_cast<size_t>(Rate / 10 * Channels)));
    stream.Append(std::vector<float>(static_cast<size_t>(Rate / 50 * Channels), 0.001f),
                  RemoteAudioStream::Decoded::MadeUp);
    const auto played = TakeAll(stream);
    EXPECT_TRUE(std::ranges::all_of(played, [](float sample) { return sample == 0; }));
}

} // namespace
} // namespace ViviruZI::Engine
