/*
 * Checks that Release stops a speaker that has played nothing but the warm-up, and leaves running
 * one that was given a voice.
 */
#include "AiConversation/Voice/SpeakerOutput.h"

#include "Engine/Audio/AudioSource.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ViviruZI::AiConversation {
namespace {

/// A voice that says the same sample forever.
class Steady : public Engine::IAudioStream {
public:
    explicit Steady(float level) : _level(level) {}
    bool Read(std::span<float> block) override
    {
        std::ranges::fill(block, _level);
        return true;
    }

private:
    float _level;
};

TEST(SpeakerOutputTests, ASpeakerThatPlayedOnlyTheWarmUpStopsWithTheCallAndOneThatPlayedTheVoiceGoesOn)
{
    for (const bool voiceCame : {false, true}) {
        SCOPED_TRACE(voiceCame);
        Engine::AudioSource speaker;
        SpeakerOutput output;
        output.WarmUp(speaker);
        // WarmUp has started the speaker in both cases, so the Play in between is what decides
        // whether it still plays after Release.
        ASSERT_TRUE(speaker.IsPlaying());
        if (voiceCame)
            output.Play(speaker, std::make_shared<Steady>(0.5f), false);
        output.Release(&speaker);
        EXPECT_EQ(speaker.IsPlaying(), voiceCame);
    }
}

} // namespace
} // namespace ViviruZI::AiConversation
