/*
 * Checks the controller that shows pictures and videos on a sphere around the viewer. Tests load a
 * scene, step the engine until "ready" is noted, turn the camera and compare the pixel in the
 * middle of the view. Others cover the change from one scene to the next, where the old picture
 * stays until the new one is ready, and looping, pausing, sound, subtitles and the disc at the
 * bottom. A derived fixture repeats the setup on a simulated headset to compare the two eyes.
 */
#include "Player/Media/Sphere/MediaController.h"

#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Headset/Simulator/SimulatedHeadset.h"
#include "Player/Media/SceneMediaFixture.h"
#include "Player/Media/Sphere/NadirDisc.h"

namespace ViviruZI::Player {
namespace {

using namespace Engine;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;
using enum SceneMediaType;

class MediaControllerTest : public SceneMediaFixture {
protected:
    explicit MediaControllerTest(DeviceType device = DeviceType::AndroidTablet) : SceneMediaFixture(device)
    {
        media.SetMediaFolderPath(folder.Path());
        ended = media.OnVideoEnded.Subscribe(Note("ended"));
    }

    // Only the path is given, so the scene keeps its default type and is loaded as a video.
    SceneMedia Video(const std::string& color, double seconds, const std::string& sound = {})
    {
        return {.RelativePath = Add(ColorClip(color, seconds, sound))};
    }

    // Returns once the new scene is showing; notes of the scene before it are dropped first.
    void Show(const SceneMedia& scene, std::optional<float> loopTime = {})
    {
        notes.clear();
        media.LoadScene(scene, loopTime, Note("ready"));
        RunUntilNoted("ready");
    }

    Color32 Toward(float yaw, float pitch)
    {
        Look(yaw, pitch);
        return engine.CenterPixel();
    }

    // Must be declared before the controller, which takes it in its constructor.
    MeshRenderer& sphere = SphereScreen::CreateSphere(root, 5);
    MediaController& media = root.Add<MediaController>(sphere);
    Subscription ended;
};

TEST_F(MediaControllerTest, APanoramaIsUprightAndUnmirroredWithItsCentreAhead)
{
    for (const SceneMedia& scene : {SceneMedia{Image360, false, 0, Add("q.jpg", Quadrants())},
                                    SceneMedia{Video360, false, 0, Add(QuadrantsClip())}}) {
        Show(scene);
        EXPECT_THAT(Toward(-10, 10), Red);
        EXPECT_THAT(Toward(10, 10), Green);
        // 170 degrees to the left is still the left half of the picture: its two sides meet
        // directly behind the viewer.
        EXPECT_THAT(Toward(-170, -10), Blue);
        EXPECT_THAT(Toward(170, -85), White);
    }

    // The camera still looks at the white quarter, so the tint alone decides the result: 255 *
    // 0.35 = 89.
    sphere.GetMaterial()->SetMainColor({0.35f, 0.35f, 0.35f});
    EXPECT_THAT(engine.CenterPixel(), IsColor(89, 89, 89));
    media.SetSphereVisible(false);
    EXPECT_THAT(engine.CenterPixel(), Black);
}

TEST_F(MediaControllerTest, APanoramaHasNoSeamAndNoPinchAtThePole)
{
    // Red rises with the sine of the yaw and green with the pitch, so every pixel's colour can be worked out.
    const auto colorAt = [](float yaw, float pitch) {
        return Color32::From({0.5f + 0.5f * std::sin(yaw), 0.5f + pitch / Pi, 0});
    };
    // The + 0.5 below takes each colour at the pixel's centre. The sine has the same value at -180
    // and 180 degrees, so both sides of the picture end in the same red and a visible seam can
    // only come from the drawing.
    Image panorama(128, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            panorama.At(x, y) = colorAt((x + 0.5f - 64) / 64 * Pi, (32 - y - 0.5f) / 64 * Pi);
    Show({Image360, false, 0, Add("ramp.png", panorama)});

    // Straight behind, where the picture's sides meet, and straight up, where its whole top row
    // shrinks to a point.
    for (const float pitch : {0.0f, 90.0f}) {
        Look(180, pitch);
        const Image screen = engine.Capture();
        for (int y = 0; y < screen.Height(); y += 3) {
            // Rows are sampled but columns are not skipped, since an upright seam may be one pixel
            // wide.
            for (int x = 0; x < screen.Width(); ++x) {
                const Vec3 ray = Camera::Main()->ScreenToRay(Vec2(x, y) + 0.5f).Direction;
                // Turns the ray back into yaw and pitch, with z ahead and y up; asin needs a ray
                // of length 1.
                const Color32 expected = colorAt(std::atan2(ray.x, ray.z), std::asin(ray.y));
                ASSERT_THAT(screen.At(x, y), IsColor(expected.R, expected.G, 0, 3)) << x << ", " << y;
            }
        }
    }
}

TEST_F(MediaControllerTest, AHalfPanoramaCoversOnlyTheFront)
{
    // The whole picture is spread over the 180 degrees in front, so 88 still hits it and 93 does
    // not.
    Show({Image180, false, 0, Add("q.jpg", Quadrants())});
    EXPECT_THAT(Toward(-88, 10), Red);
    EXPECT_THAT(Toward(88, -10), White);
    EXPECT_THAT(Toward(93, 10), Black);
}

class HeadsetMediaControllerTest : public MediaControllerTest {
protected:
    HeadsetMediaControllerTest() : MediaControllerTest(DeviceType::MetaQuest)
    {
        // Puts the sphere's centre at the height of the simulated eyes.
        root.SetLocalPosition({0, SimulatedHeadset::EyeHeight, 0});
        engine.Simulator().Display().SetShowsBothEyes(true);
        engine.Simulator().Look(-20, 20);
    }

    // Both eyes are drawn side by side on the 320 pixel wide screen, so these are the centres of
    // the left and right views.
    std::vector<Color32> Eyes() { return {engine.PixelAt(80, 90), engine.PixelAt(240, 90)}; }
};

TEST_F(HeadsetMediaControllerTest, EachEyeGetsItsOwnHalfUnlessStereoIsOff)
{
    // A 360 video holds the eyes one above the other. Looking up and to the left, the left eye
    // sees red from the top half and the right eye blue from the bottom half.
    Show({Video360, true, 0, Add(QuadrantsClip())});
    EXPECT_THAT(Eyes(), ElementsAre(Red, Blue));
    // A 180 picture holds them side by side, so the right eye gets the right half, with green
    // above white.
    Show({Image180, true, 0, Add("q.jpg", Quadrants())});
    EXPECT_THAT(Eyes(), ElementsAre(Red, Green));
    media.SetStereoscopic(false);
    EXPECT_THAT(Eyes(), ElementsAre(Red, Red));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(MediaControllerTest, NoFrameIsBlackAcrossChangesOfSceneAndALoop)
{
    Show(Video("red", 3));
    // The first check comes before a step is taken, so the old picture must also survive the call
    // to LoadScene itself.
    const auto watch = [&](const SceneMedia& scene, std::optional<float> loopTime, int frames, const auto& from,
                           const auto& to) {
        notes.clear();
        media.LoadScene(scene, loopTime, Note("ready"));
        for (int frame = 0; frame < frames; ++frame) {
            ASSERT_THAT(engine.CenterPixel(), notes.empty() ? from : to) << "frame " << frame;
            engine.Step(50ms);
        }
        EXPECT_THAT(notes, ElementsAre("ready"));
    };
    watch({Image360, false, 0, Add("green.jpg", Image(8, 4, {0, 255, 0}))}, {}, 4, Red, Green);
    watch(Video("blue", 3), {}, 10, Green, Blue);
    watch(Video("red", 3), 1, 70, Blue, Red);
    EXPECT_NEAR(media.CurrentTime(), 1.45, 0.06);

    media.LoadScene(std::nullopt, {}, Note("nothing"));
    EXPECT_EQ(notes.back(), "nothing");
    EXPECT_THAT(engine.CenterPixel(), Black);
}

TEST_F(MediaControllerTest, ALoopPointTooNearTheEndPlaysOnce)
{
    // A loop from 1.1 s would leave 1.9 s of the 3 s clip, which is too short, whereas the test
    // above loops from 1 s with 2 s left.
    Show(Video("red", 3), 1.1f);
    EXPECT_NEAR(media.CurrentTime(), MediaController::SwapDelay, 0.03);
    engine.Advance(3s);
    // Resuming after the end must neither restart the clip nor report the end again.
    media.Resume();
    engine.Advance(100ms);
    EXPECT_THAT(notes, ElementsAre("ready", "ended"));
    EXPECT_TRUE(media.HasEnded());
    EXPECT_THAT(engine.CenterPixel(), Red);
}

TEST_F(MediaControllerTest, TheOldVideoEndingDuringTheChangeDoesNotEndTheNewOne)
{
    Show(Video("red", 0.4));
    // The red clip lasts 0.4 s and runs out while the blue one is being prepared; its end must not
    // be noted for the new scene.
    Show(Video("blue", 3));
    EXPECT_THAT(notes, ElementsAre("ready"));
    EXPECT_FALSE(media.HasEnded());
}

TEST_F(MediaControllerTest, AClipThatEndsUnseenOrNeverStartsStillEndsItsScene)
{
    for (const SceneMedia& scene : {Video("red", 0.2), SceneMedia{.RelativePath = "Media/missing.mp4"},
                                    SceneMedia{.RelativePath = Add("corrupt.mp4", "no video")}}) {
        Show(scene);
        engine.Advance(200ms);
        // "ready" has to come first even if there was nothing to show.
        EXPECT_THAT(notes, ElementsAre("ready", "ended")) << scene.RelativePath;
    }
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(MediaControllerTest, AFileWithoutPicturesIsGivenUpAfterFifteenSeconds)
{
    media.LoadScene(SceneMedia{.RelativePath = Add(ToneFile(0.5))}, {}, Note("ready"));
    // The limit must fall between 14.9 s and 16.4 s of simulated time.
    engine.Advance(14900ms, 100ms);
    EXPECT_THAT(notes, IsEmpty());
    engine.Advance(1500ms, 100ms);
    EXPECT_THAT(notes, ElementsAre("ready", "ended"));
}

TEST_F(MediaControllerTest, AnUnusablePictureLeavesTheSphereAsItWas)
{
    Show(Video("red", 3));
    // Show waits for "ready" here too: a failed picture still reports it, though the red video
    // stays on the sphere.
    Show({Image360, false, 0, "Media/missing.jpg"});
    Show({Image360, false, 0, Add("corrupt.jpg", "no picture")});
    EXPECT_THAT(engine.CenterPixel(), Red);
    EXPECT_TRUE(log.Contains("[MediaController] Image file not found: " + (folder / "missing.jpg").string()));
}

TEST_F(MediaControllerTest, ALoadThatIsOvertakenNeverReports)
{
    media.LoadScene(SceneMedia{Image360, false, 0, Add("q.jpg", Quadrants())}, {}, Note("picture"));
    media.LoadScene(Video("red", 3), {}, Note("red"));
    engine.Advance(200ms);
    // This replaces the red video before it is ready, and its own callback starts yet another load
    // from inside the report. Only the last load may leave a note.
    media.LoadScene(Video("red", 0.2), {}, [&] { media.LoadScene(Video("blue", 3), {}, Note("blue")); });
    engine.Advance(1s);
    EXPECT_THAT(notes, ElementsAre("blue"));
    EXPECT_THAT(engine.CenterPixel(), Blue);
}

TEST_F(MediaControllerTest, APauseHoldsAChangeOfSceneAndALoopAboutToTurn)
{
    // A loop time of 0 means back to the start; not looping is the empty optional.
    media.LoadScene(Video("red", 3), 0, Note("ready"));
    engine.Advance(100ms);
    media.PauseAndFreeMemory();
    engine.Advance(1s);
    EXPECT_THAT(notes, IsEmpty());
    media.Resume();
    // Stops just short of the 3 s end, so the 200 ms after the pause must carry the clip over the
    // loop: 2.93 + 0.2 - 3 = 0.13.
    engine.RunUntil([&] { return media.CurrentTime() > 2.93f; });

    media.Pause();
    const float pausedAt = media.CurrentTime();
    engine.Advance(1s);
    EXPECT_EQ(media.CurrentTime(), pausedAt);
    media.Resume();
    engine.Advance(200ms);
    EXPECT_LT(media.CurrentTime(), 0.2f);
    EXPECT_THAT(notes, ElementsAre("ready"));
}

TEST_F(MediaControllerTest, VolumeAppliesAtOnceAndDuckingFades)
{
    SoundRecorder sound;
    media.SetVolume(0.8f);
    Show(Video("red", 3, Tone));
    EXPECT_NEAR(sound.Level(), 0.4, 0.02);

    media.SetDucked(true);
    engine.Advance(400ms);
    // Ducking goes down to a tenth, from 0.4 to 0.04. 0.22 is the middle, expected after 400 ms.
    EXPECT_NEAR(sound.Level(0.02), 0.22, 0.03);
    engine.Advance(500ms);
    EXPECT_NEAR(sound.Level(), 0.04, 0.005);

    media.SetVolume(0);
    engine.Advance(60ms);
    EXPECT_EQ(sound.Level(0.03), 0);
}

TEST_F(MediaControllerTest, SubtitlesIncludeACueThatBeganBeforeTheVideoWasShown)
{
    std::vector<std::string> texts;
    const auto listening =
        media.OnSubtitleTextChanged.Subscribe([&](const std::string& text) { texts.push_back(text); });
    SceneMedia scene = Video("red", 3);
    // The first cue starts at 0, before the video is shown, and must still be reported. None of
    // the Dutch text may appear, and the next scene clears the caption with an empty text.
    scene.Subtitles = {
        {"en", Add("en.srt", "1\n00:00:00,000 --> 00:00:01,000\nHello\n\n2\n00:00:01,000 --> 00:00:03,000\nBye")},
        {"nl", Add("nl.srt", "1\n00:00:00,000 --> 00:00:03,000\nHallo")}};
    Show(scene);
    engine.Advance(1s);
    Show(Video("blue", 3));
    EXPECT_THAT(texts, ElementsAre("Hello", "Bye", ""));
}

TEST_F(MediaControllerTest, TheResolvePathShowsTheSamePicture)
{
    VideoPlayer player;
    player.Open(QuadrantsClip(), false);
    engine.Step();
    // Works on the sphere directly, without the controller, to force the path that goes through an
    // intermediate texture of the clip's size.
    SphereScreen screen(sphere);
    screen.SetResolvesVideo(true);
    screen.ShowVideo(player, {});

    EXPECT_EQ(sphere.GetMaterial()->MainTexture()->Size(), PixelSize(256, 128));
    EXPECT_THAT(Toward(-10, 10), Red);
    EXPECT_THAT(Toward(10, -10), White);
}

TEST_F(MediaControllerTest, TheNadirDiscFadesOutAtItsRimAndCarriesAnUprightLogo)
{
    // A white surrounding lets the disc's fade be read as grey.
    Show({Image360, false, 0, Add("white.jpg", Image(8, 4, {255, 255, 255}))});
    // Held in an optional so that the test can remove the disc and see the white return.
    std::optional<NadirDisc> disc(std::in_place, root, 5, 35, Shader::Find("Unlit"), Shader::Find("Unlit"));
    disc->LoadLogoFromFile(folder / "missing.png");
    disc->LoadLogoFromFile(folder.Write("corrupt.png", "no picture"));
    EXPECT_EQ(log.Warnings().size(), 2u);
    EXPECT_THAT(Toward(0, -90 + 11.5f), Black);
    // Half faded at 14.83 degrees from straight down, so black and white mix to 128.
    EXPECT_THAT(Toward(0, -90 + 14.83f), IsColor(128, 128, 128, 15));
    EXPECT_THAT(Toward(0, -90 + 18), White);

    disc->LoadLogoFromFile(folder.Write("logo.png", Quadrants().EncodePng()));
    Look(0, -90);
    // The screen's centre is (160, 90), so the three samples lie in the logo's upper left, upper
    // right and lower left quarters.
    EXPECT_THAT(engine.PixelAt(150, 80), Red);
    EXPECT_THAT(engine.PixelAt(170, 80), Green);
    EXPECT_THAT(engine.PixelAt(150, 100), Blue);

    disc.reset();
    EXPECT_THAT(engine.PixelAt(150, 80), White);
}

} // namespace
} // namespace ViviruZI::Player
