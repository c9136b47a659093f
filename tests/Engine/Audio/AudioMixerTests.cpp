/*
 * Checks the mix that AudioSource objects produce through the one shared AudioMixer. Most tests
 * move a test clock by hand, let Update render the time that passed and look at the recorded
 * samples. The last test opens a device instead, which pulls the mix by itself.
 */
#include "Engine/Audio/AudioMixer.h"

#include "Core/ScopeExit.h"
#include "Core/Support/TempDirectory.h"
#include "Core/Support/TestLoop.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Support/TestMedia.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace ViviruZI::Engine {
namespace {

using namespace Testing;

std::shared_ptr<const AudioClip> Steady(float level, double seconds)
{
    // Samples are interleaved, so each frame takes one value per channel.
    const auto count = static_cast<std::size_t>(AudioFormat::FrameAt(seconds)) * AudioFormat::Channels;
    return std::make_shared<const AudioClip>(std::vector<float>(count, level));
}

class AudioMixerTest : public testing::Test {
protected:
    void Advance(Duration duration)
    {
        // The clock has to move first, since Update mixes what has become due by then.
        loop.Advance(duration);
        mixer.Update();
    }

    TestLoop loop;
    AudioMixer& mixer = AudioMixer::Instance();
    SoundRecorder output;
    AudioSource source;
};

TEST_F(AudioMixerTest, SumsSourcesAndOverlappingClipsAndEndsThemOnTime)
{
    AudioSource other;
    other.SetVolume(0.5f);
    other.PlayOneShot(Steady(0.2f, 0.3));
    source.PlayOneShot(Steady(0.4f, 0.1));
    source.PlayOneShot(Steady(0.8f, 0.2), 0.25f);

    Advance(400ms);

    ASSERT_NEAR(output.Samples.size(), 19200, 1);
    // The first 0.1 s holds 0.2 * 0.5 + 0.4 + 0.8 * 0.25 = 0.7. At 48000 samples a second the 0.4
    // clip ends before sample 4800, the next before 9600 and the last before 14400.
    EXPECT_FLOAT_EQ(output.Samples[4799], 0.7f);
    EXPECT_FLOAT_EQ(output.Samples[4800], 0.3f);
    EXPECT_FLOAT_EQ(output.Samples[9600], 0.1f);
    EXPECT_EQ(output.Samples[14400], 0);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioMixerTest, ClipsALoudMixAndRampsAChangeOfVolume)
{
    source.PlayOneShot(Steady(1.5f, 1));
    Advance(100ms);
    EXPECT_EQ(output.Samples.back(), 1);

    source.SetVolume(0);
    Advance(100ms);
    EXPECT_EQ(output.Samples.back(), 0);
    // With steps of at most 0.01, the fall from 1 to 0 has to spread over at least 100 samples.
    for (std::size_t i = 1; i < output.Samples.size(); ++i)
        ASSERT_NEAR(output.Samples[i], output.Samples[i - 1], 0.01) << "a click at sample " << i;
}

TEST_F(AudioMixerTest, NeitherIdleTimeNorASuspensionIsTakenOutOfASound)
{
    loop.Advance(1s);
    source.PlayOneShot(Steady(0.5f, 0.2));
    mixer.SetSuspended(true);
    const double before = mixer.Time();
    loop.Advance(10s);
    mixer.SetSuspended(false);
    Advance(100ms);

    // Only the last 100 ms count. Had the idle second or the ten suspended ones been counted, the
    // 0.2 s sound would be over.
    EXPECT_NEAR(mixer.Time() - before, 0.1, 1e-6);
    EXPECT_EQ(output.Samples.back(), 0.5f);
}

TEST_F(AudioMixerTest, LoadsAClipAtTheMixersRateAndItsOwnLoudness)
{
    const auto clip = AudioClip::Load(ToneFile(0.5));
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->Samples().size(), 48000, 8);

    source.PlayOneShot(clip);
    Advance(300ms);
    EXPECT_NEAR(output.Level(), 0.5, 0.02);

    const TempDirectory folder;
    EXPECT_FALSE(AudioClip::Load(folder / "missing.wav"));
    EXPECT_FALSE(AudioClip::Load(folder.Write("text.wav", "not a sound")));
}

TEST(AudioDeviceTest, ASoundCardPullsTheMix)
{
    TestLoop loop;
    // SDL reads this when the device opens, so it must be set before. The dummy driver needs no
    // sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(AudioMixer::Instance().OpenDevice());
    const ScopeExit close([] {
        AudioMixer::Instance().CloseDevice();
        unsetenv("SDL_AUDIODRIVER");
    });

    // Atomic because SDL calls for audio on a thread of its own.
    std::atomic<bool> heard = false;
    const auto tap = AudioMixer::Instance().AddTap([&](std::span<const float> block) {
        if (block.front() == 0.5f)
            heard = true;
    });
    AudioSource source;
    source.PlayOneShot(Steady(0.5f, 0.05));
    loop.RunUntil([&] { return !source.IsPlaying(); });
    EXPECT_TRUE(heard);
}

} // namespace
} // namespace ViviruZI::Engine
