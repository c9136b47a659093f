/*
 * Plays short generated clips through the video player on a hand-driven clock and checks its
 * events, the frames shown and the sound mixed. The number of each frame is burnt into its
 * picture, so a list of integers shows which frames were delivered, repeated or dropped. Time
 * moves in small steps, with SettleMedia after each so that the decoding can catch up before
 * results are read. The last test uses a real-time sound device instead of a recorder.
 */
#include "Engine/Media/VideoPlayer.h"

#include "Core/Files/Files.h"
#include "Core/ScopeExit.h"
#include "Core/Support/TempDirectory.h"
#include "Core/Support/TestLoop.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Support/TestMedia.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <numbers>

namespace ViviruZI::Engine {
namespace {

using namespace Testing;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;
using enum VideoEvent;

class VideoPlayerTest : public testing::Test {
protected:
    VideoPlayerTest()
    {
        followed += player.Events.Subscribe([this](VideoEvent event) { events.push_back(event); });
        followed +=
            player.FrameDelivered.Subscribe([this](const VideoFrame& frame) { shown.push_back(BurntNumber(frame)); });
    }

    // The lists are cleared after the player's Open, which drops what the previous file left, and
    // before the media settles, so that the new file's events are kept.
    void Open(const std::filesystem::path& file, bool autoPlay)
    {
        player.Open(file, autoPlay);
        events.clear();
        shown.clear();
        SettleMedia();
    }

    // Runs whole steps, so a duration that is no multiple of the step overshoots: 50 ms in steps
    // of 20 ms advances 60 ms.
    void RunFor(Duration duration, Duration step = 20ms)
    {
        for (; duration > 0s; duration -= step) {
            loop.Advance(step);
            SettleMedia();
        }
    }

    // The player comes last and so is destroyed first, while the lists its handlers write to still
    // exist.
    TestLoop loop;
    TempDirectory folder;
    std::vector<VideoEvent> events;
    std::vector<int> shown;
    Subscriptions followed;
    VideoPlayer player;
};

// Both ends of a range are included: {{0, 1}, {5, 6}} gives 0, 1, 5, 6.
std::vector<int> Frames(std::initializer_list<std::pair<int, int>> ranges)
{
    std::vector<int> numbers;
    for (const auto& [first, last] : ranges)
        for (int number = first; number <= last; ++number)
            numbers.push_back(number);
    return numbers;
}

TEST_F(VideoPlayerTest, ShowsItsFirstFrameWhilePausedThenEveryFrameOnceAndFinishes)
{
    Open(NumberedClip(2, Tone), false);
    RunFor(200ms);
    EXPECT_THAT(events, ElementsAre(ReadyToPlay, FirstFrameReady));
    EXPECT_THAT(shown, ElementsAre(0));
    EXPECT_EQ(player.Info()->Width, 64);
    EXPECT_EQ(player.Info()->FrameRate, 25);
    EXPECT_DOUBLE_EQ(player.Duration(), 2);

    player.Play();
    RunFor(500ms);
    player.Pause();
    RunFor(1s);
    // The second spent paused does not count. At 25 frames a second, 0.5 s is 12.5 frames in, so
    // frame 12 is still showing.
    EXPECT_NEAR(player.CurrentTime(), 0.5, 1e-6);
    EXPECT_EQ(shown.back(), 12);

    player.Play();
    // Stops at 1.98 s, just short of the end, and the next 200 ms go past it. The time must then
    // rest at exactly 2, and playing on after the pause must not have raised Started again.
    RunFor(1480ms);
    EXPECT_TRUE(player.IsPlaying());
    RunFor(200ms);
    EXPECT_EQ(shown, Frames({{0, 49}}));
    EXPECT_THAT(events, ElementsAre(ReadyToPlay, FirstFrameReady, Started, FinishedPlaying));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_DOUBLE_EQ(player.CurrentTime(), 2);
}

TEST_F(VideoPlayerTest, SeeksToTheVeryFrameInH264AndHevc)
{
    const auto h264 = NumberedClip(4);
    // With up to 40 frames between key frames, most targets can be reached just by decoding
    // forward from an earlier one.
    const auto hevc = MakeMedia(
        "-i " + h264.string() + " -c:v libx265 -x265-params log-level=none:keyint=40 -pix_fmt yuv420p10le", "mp4");
    for (const auto& file : {h264, hevc}) {
        Open(file, false);
        // The frame is the time multiplied by 25 and rounded down: 0.955 s is 23.875, so 23. Times
        // 2.92 and 1.56 are where frames 73 and 39 begin, so a small rounding error would show the
        // frame before. Times outside the clip are held to its first or last frame.
        for (const auto& [time, frame] :
             {std::pair{2.92, 73}, {0.955, 23}, {1.0, 25}, {9.0, 99}, {-1.0, 0}, {1.56, 39}}) {
            shown.clear();
            // Followed at once by a second seek, this one must leave no frame behind.
            player.Seek(3.5);
            player.Seek(time);
            SettleMedia();
            EXPECT_THAT(shown, ElementsAre(frame)) << player.Info()->Backend << " at " << time;
        }
    }
}

TEST_F(VideoPlayerTest, DropsLateFramesAndKeepsTime)
{
    Open(NumberedClip(4), true);
    // Ten steps of 300 ms pass 7.5 frames each, more than are worth showing, so frames are skipped
    // while the clock keeps its pace.
    RunFor(3s, 300ms);
    EXPECT_NEAR(player.CurrentTime(), 3, 1e-6);
    EXPECT_EQ(shown.back(), 75);
    EXPECT_LT(shown.size(), 60u);
    EXPECT_TRUE(std::ranges::is_sorted(shown));
}

TEST_F(VideoPlayerTest, LoopsToAPointBetweenKeyFramesWithNoGapUntilTheLoopIsLifted)
{
    Open(NumberedClip(2, Tone), true);
    // Setting the start is enough to switch looping on. Frame 30 begins at 1.2 s, so each repeat
    // lasts 0.8 s: 3.8 s is 2 + 0.8 + 0.8 and 0.2 more, which ends at 1.4 s on frame 35.
    player.SetLoopStart(1.2);
    RunFor(3800ms);
    EXPECT_EQ(shown, Frames({{0, 49}, {30, 49}, {30, 49}, {30, 35}}));
    EXPECT_NEAR(player.CurrentTime(), 1.4, 1e-6);
    EXPECT_THAT(events, Not(Contains(FinishedPlaying)));

    player.SetLooping(false);
    RunFor(700ms);
    EXPECT_EQ(shown.back(), 49);
    EXPECT_EQ(events.back(), FinishedPlaying);
}

TEST_F(VideoPlayerTest, SoundIsUnbrokenAcrossLoops)
{
    for (const auto& file : {ToneFile(0.5), NumberedClip(2, Tone)}) {
        player.SetLooping(true);
        Open(file, true);
        SoundRecorder output;
        RunFor(2400ms);

        // Every length here is a whole number of periods, so a gap or an overlap would shift the tone's phase.
        double error = 0;
        // Compares with an ideal 440 Hz sine from the first sample on, so an early slip spoils the
        // sum for the rest. A shift of half a period would bring the mean error to about 0.64.
        for (std::size_t i = 0; i < output.Samples.size(); ++i)
            error += std::abs(output.Samples[i] -
                              0.5 * std::sin(2 * std::numbers::pi * 440 * static_cast<double>(i) / 48000));
        EXPECT_LT(error / static_cast<double>(output.Samples.size()), 0.03) << file;
    }
}

TEST_F(VideoPlayerTest, SoundStartsWithItsFrameAfterASeekAndFollowsTheVolume)
{
    // The tone starts at 2 s, which is frame 50. Half a second after the seek to 1.5 that frame is
    // on show and the sound is still silent.
    Open(NumberedClip(4, "aevalsrc=0.5*sin(2*PI*440*t)*gte(t\\,2):s=44100"), true);
    player.SetVolume(0.5f);
    player.Seek(1.5);
    SettleMedia();
    SoundRecorder output;

    RunFor(500ms);
    EXPECT_EQ(shown.back(), 50);
    EXPECT_LT(output.Level(0.01), 0.03);
    RunFor(20ms);
    // The tone's 0.5 at half volume gives 0.25.
    EXPECT_NEAR(output.Level(0.018), 0.25, 0.03);

    player.Pause();
    RunFor(100ms);
    EXPECT_EQ(output.Level(0.09), 0);
}

TEST_F(VideoPlayerTest, PlaysSoundAloneToItsEnd)
{
    Open(ToneFile(0.5), true);
    RunFor(480ms);
    EXPECT_FALSE(player.Info()->HasVideo);
    // Without a picture there is no FirstFrameReady. The end is due at 500 ms, between the two
    // runs of 480 and 40 ms.
    EXPECT_THAT(events, ElementsAre(ReadyToPlay, Started));
    RunFor(40ms);
    EXPECT_THAT(events, ElementsAre(ReadyToPlay, Started, FinishedPlaying));
}

TEST_F(VideoPlayerTest, AnnouncesSubtitlesAndEndsThemWithTheFile)
{
    std::vector<std::string> texts;
    const auto listening = player.Events.Subscribe([&](VideoEvent event) {
        if (event == SubtitleChange)
            texts.push_back(player.SubtitleText());
    });
    Open(NumberedClip(2, Tone), true);
    EXPECT_FALSE(player.EnableSubtitles(folder / "missing.srt"));
    ASSERT_TRUE(player.EnableSubtitles(
        folder.Write("a.srt", "1\n00:00:00,200 --> 00:00:00,600\nOne\n\n2\n00:00:01,000 --> 00:00:09,000\nTwo\n")));

    RunFor(2200ms);
    // The second cue would last until 9 s, so the final empty text comes from the end of the clip
    // at 2 s.
    EXPECT_THAT(texts, ElementsAre("One", "", "Two", ""));
}

TEST_F(VideoPlayerTest, RefusesWhatIsNotAPlainLocalMediaFile)
{
    const std::string clip = Files::ReadAll(NumberedClip(4));
    // This clip plays, so the list files that name it are refused for what they are and not
    // because their target is missing.
    folder.Write("real.mp4", clip);
    const std::filesystem::path files[] = {
        folder / "missing.mp4",
        folder.Path(),
        "concat:" + (folder / "real.mp4").string(),
        folder.Write("empty.mp4", ""),
        folder.Write("text.mp4", "This is no video."),
        folder.Write("header.mp4", clip.substr(0, 200)),
        folder.Write("concat.mp4", "ffconcat version 1.0\nfile real.mp4\n"),
        folder.Write("list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4,\nreal.mp4\n#EXT-X-ENDLIST\n"),
    };
    for (const auto& file : files) {
        Open(file, true);
        RunFor(40ms);
        // Error has to be the sole event: a file that is refused must never have been reported
        // ready.
        EXPECT_THAT(events, ElementsAre(Error)) << file;
        EXPECT_NE(player.ErrorText(), "") << file;
    }
}

TEST_F(VideoPlayerTest, AFileThatBreaksOffPlaysThatFarAndThenFails)
{
    const std::string clip = Files::ReadAll(NumberedClip(4));
    // The cut falls halfway between the mdat mark and the end of the file, so about half of the
    // media data is left to play before the failure.
    const std::size_t pictures = clip.find("mdat");
    Open(folder.Write("cut.mp4", clip.substr(0, (pictures + clip.size()) / 2)), true);
    RunFor(4200ms);
    EXPECT_GT(shown.size(), 10u);
    EXPECT_THAT(events, ElementsAre(ReadyToPlay, FirstFrameReady, Started, Error));
    EXPECT_EQ(player.Error(), VideoError::DecodeFailed);
}

TEST_F(VideoPlayerTest, NinePlayersRunAtOnceAndHandlersMayDestroyOrReopenThem)
{
    Subscriptions clearing;
    std::vector<std::unique_ptr<VideoPlayer>> others(8);
    for (auto& other : others) {
        other = std::make_unique<VideoPlayer>();
        other->Open(NumberedClip(2, Tone), true);
        clearing += other->Events.Subscribe([&](VideoEvent event) {
            // The first player to finish destroys all eight from inside its own event, itself
            // included, so the player must not touch its members once a handler has done that.
            if (event == FinishedPlaying)
                others.clear();
        });
    }
    auto reopening = player.Events.Subscribe([&](VideoEvent event) {
        if (event == FinishedPlaying)
            player.Open(ToneFile(0.5), false);
    });
    Open(NumberedClip(2, Tone), true);

    RunFor(1s);
    // One second at 25 frames a second is frame 25, for each of the eight.
    for (const auto& other : others)
        EXPECT_EQ(BurntNumber(*other->Frame()), 25);
    RunFor(1100ms);
    EXPECT_TRUE(others.empty());
    // Opening another file inside the handler closes the first one. The new one is sound alone and
    // does not start by itself, so there is a ReadyToPlay with no Started, and no frame is left.
    EXPECT_THAT(events, ElementsAre(ReadyToPlay, FirstFrameReady, Started, FinishedPlaying, Closing, ReadyToPlay));
    EXPECT_EQ(player.Frame(), nullptr);
}

TEST_F(VideoPlayerTest, ASoundCardTakesTheSoundOnItsOwnThreadThroughSeeksPausesAndAClose)
{
    // Set before the device is opened, because SDL chooses its driver when its audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(AudioMixer::Instance().OpenDevice());
    const ScopeExit close([] {
        AudioMixer::Instance().CloseDevice();
        unsetenv("SDL_AUDIODRIVER");
    });
    // Atomic, as the tap writes it on the sound thread while the test reads it. It holds the peak
    // of the latest block, not of all so far, so it falls again in silence.
    std::atomic<float> peak = 0;
    const auto tap = AudioMixer::Instance().AddTap([&](std::span<const float> block) {
        float loudest = 0;
        for (const float sample : block)
            loudest = std::max(loudest, std::abs(sample));
        peak = loudest;
    });
    // The card plays in real time, and the clock moves only a little while it waits.
    const auto hear = [&](bool tone) {
        loop.RunUntil(
            [&] {
                SettleMedia();
                return (peak > 0.4f) == tone;
            },
            5ms);
    };

    // The tone runs from 3 s to the end at 6 s, so a loop from 3.5 s stays inside it however long
    // the waits take, and 0.5 s lies well within the silence.
    player.SetLoopStart(3.5);
    Open(NumberedClip(6, "aevalsrc=0.5*sin(2*PI*440*t)*gte(t\\,3):s=48000"), true);
    player.Seek(3.5);
    hear(true);
    player.Seek(0.5);
    hear(false);
    player.Seek(3.5);
    hear(true);
    player.Pause();
    hear(false);
    player.Play();
    hear(true);
    player.Close();
    hear(false);
}

} // namespace
} // namespace ViviruZI::Engine
