/*
 * Checks how a lane of two voices shares them among owners, by playing generated tones and
 * measuring both the recorded level and the lane's own events. The fixture notes each ended owner
 * in order and the latest progress of each, while the tests advance engine time between calls.
 */
#include "Player/Media/Lanes/ElementAudioController.h"

#include "Player/Media/SceneMediaFixture.h"

namespace ViviruZI::Player {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;
using Owner = ElementAudioController::Owner;

class ElementAudioControllerTest : public SceneMediaFixture {
protected:
    ElementAudioControllerTest()
    {
        followed += lane.OnPlaybackEnded.Subscribe([this](Owner owner) { ended.push_back(owner); });
        followed += lane.OnProgress.Subscribe([this](Owner owner, float fraction) { progress[owner] = fraction; });
    }

    // Only the addresses matter: each stands for a different owner.
    const int a = 0, b = 0, c = 0;
    const std::filesystem::path tone = ToneFile(2);
    std::vector<Owner> ended;
    std::map<Owner, float> progress;
    SoundRecorder sound;
    ElementAudioController lane{"test", 2};
    // Declared last and so destroyed first, which ends the callbacks before the lane and the
    // containers they write to are gone.
    Subscriptions followed;
};

TEST_F(ElementAudioControllerTest, AnOwnerKeepsItsVoiceAndANewcomerTakesTheOldest)
{
    lane.Play(tone, 50, false, &a);
    engine.Step();
    lane.Play(tone, 50, true, &b);
    engine.Advance(1s);
    // Starts the owner's sound again on the same voice without an ended event: 0.5 s of 2 s gives
    // 0.25. It also makes b the oldest.
    lane.Play(tone, 50, false, &a);
    engine.Advance(500ms);
    EXPECT_THAT(ended, IsEmpty());
    EXPECT_NEAR(progress[&a], 0.25, 0.03);
    EXPECT_NEAR(progress[&b], 0.75, 0.03);

    // Takes the voice of b, although that one loops.
    lane.Play(tone, 50, false, &c);
    EXPECT_THAT(ended, ElementsAre(&b));
    EXPECT_TRUE(log.Contains("[ElementAudio:test] all 2 voices busy — taking the oldest"));
    // Here a has 1.5 s left and c the full 2 s, hence their order.
    engine.Advance(2100ms);
    EXPECT_THAT(ended, ElementsAre(&b, &a, &c));
    EXPECT_FALSE(lane.IsPlaying());
}

TEST_F(ElementAudioControllerTest, ALoopPlaysUntilStoppedAndABadFileEndsAtOnce)
{
    lane.Play(ToneFile(0.5), 50, true, &a);
    lane.Play(folder / "missing.mp3", 50, false, &b);
    engine.Advance(2s);
    EXPECT_THAT(ended, ElementsAre(&b));
    EXPECT_NEAR(sound.Level(), 0.25, 0.02);

    lane.Dispose();
    // After disposal a request is dropped: no sound and no ended event for c.
    lane.Play(tone, 50, false, &c);
    engine.Advance(200ms);
    EXPECT_THAT(ended, ElementsAre(&b, &a));
    EXPECT_EQ(sound.Level(), 0);
}

TEST_F(ElementAudioControllerTest, TheEchoOfAToggleIsIgnored)
{
    EXPECT_TRUE(lane.Toggle(tone, 50, false, &a));
    engine.Advance(200ms);
    // Within 200 ms a repeat leaves the sound playing; at 400 ms it counts and stops it. The stop
    // has an echo too, but another owner's toggle goes through.
    EXPECT_TRUE(lane.Toggle(tone, 50, false, &a));
    engine.Advance(200ms);
    EXPECT_FALSE(lane.Toggle(tone, 50, false, &a));
    EXPECT_FALSE(lane.Toggle(tone, 50, false, &a));
    EXPECT_TRUE(lane.Toggle(tone, 50, false, &b));
    EXPECT_THAT(ended, ElementsAre(&a));
}

TEST_F(ElementAudioControllerTest, VolumeFollowsTheAuthorMuteAndDucking)
{
    // The level is half the volume's fraction, so 40 gives 0.2. Above 100 it is capped, and 0
    // plays as full volume.
    for (const auto& [volume, level] : {std::pair{40, 0.2}, {150, 0.5}, {0, 0.5}}) {
        lane.Play(tone, volume, true, &a);
        engine.Advance(200ms);
        EXPECT_NEAR(sound.Level(), level, 0.02) << volume;
    }

    lane.SetDucked(true);
    // Ducking fades down to a tenth and is about half way after 400 ms.
    engine.Advance(400ms);
    EXPECT_NEAR(sound.Level(0.02), 0.25, 0.03);
    engine.Advance(400ms);
    EXPECT_NEAR(sound.Level(), 0.05, 0.005);

    lane.SetMuted(true);
    engine.Advance(60ms);
    EXPECT_EQ(sound.Level(0.03), 0);
}

TEST_F(ElementAudioControllerTest, ASoundOpenedDuringAPauseWaitsForItsEnd)
{
    lane.SetPaused(true);
    lane.Play(tone, 100, false, &a);
    engine.Advance(3s);
    EXPECT_EQ(sound.Level(3), 0);
    EXPECT_THAT(progress, IsEmpty());

    lane.SetPaused(false);
    // 200 ms of 2 s is 0.1, so the sound begins at its start and not three seconds in.
    engine.Advance(200ms);
    EXPECT_NEAR(progress[&a], 0.1, 0.01);
}

} // namespace
} // namespace ViviruZI::Player
