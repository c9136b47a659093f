/*
 * Checks the measurements of the flat screen and the renderer that shows a picture or video on it.
 * Curvature and viewport fit are held outside the renderer, so both fixtures reset them before and
 * after each test. The renderer tests put media in a temporary folder, load it as a background and
 * step the test engine. They then read back pixels, sound levels and the order of the "ready" and
 * "ended" notes.
 */
#include "Player/Media/Flat/FlatBackgroundRenderer.h"

#include "Player/Media/Flat/FlatSceneGeometry.h"
#include "Player/Media/SceneMediaFixture.h"

namespace ViviruZI::Player {
namespace {

using namespace Engine;
using namespace Testing;
using namespace FlatSceneGeometry;
using testing::ElementsAre;
using testing::IsEmpty;

void ResetGeometry()
{
    SetCurvature(0);
    ClearViewportFit();
}

class FlatSceneGeometryTest : public testing::Test {
protected:
    FlatSceneGeometryTest() { ResetGeometry(); }
    ~FlatSceneGeometryTest() override { ResetGeometry(); }
};

TEST_F(FlatSceneGeometryTest, TheScreenHasItsHeadsetSizeUntilItIsFittedToAView)
{
    EXPECT_FLOAT_EQ(Distance(5), 7);
    EXPECT_THAT(Vec3(WorldSize(7), PanelScaleFor(7)), IsNear({16.274553f, 9.154436f, 1.4f}));

    // At 60 degrees and distance 7, half the view is 7 * tan 30° = 4.0415 high, so a 9:16 view
    // gives a half width of 4.0415 * 9 / 16 = 2.2733. The screen is 16:9, so a 2:1 view is limited
    // by its height and gives the same size as 16:9. The panel scale follows the width: 1.4 *
    // 2.2733 / 8.1373 = 0.3911.
    for (const auto& [aspect, halfWidth, panelScale] : {std::tuple{9.0f / 16, 2.2733166f, 0.39111897f},
                                                        {16.0f / 9, 7.1848035f, 1.2361292f},
                                                        {2, 7.1848035f, 1.2361292f}}) {
        EXPECT_TRUE(SetViewportFit(60, aspect));
        // The result tells whether the fit changed, so repeating a fit gives false.
        EXPECT_FALSE(SetViewportFit(60, aspect));
        EXPECT_NEAR(HalfWidth(7), halfWidth, 1e-4);
        EXPECT_NEAR(PanelScaleFor(7), panelScale, 1e-4);
    }
    EXPECT_TRUE(SetViewportFit(0, 1.5f));
    EXPECT_FALSE(SetViewportFit(0, 1.5f));
}

TEST_F(FlatSceneGeometryTest, AuthoredAnglesMapOntoTheCurvedScreen)
{
    EXPECT_NEAR(ToSurfaceUV({30, 0}).x, 0.46380465f, 1e-5);
    // The factor 2 is 1 / cos 60°: the same pitch lands twice as high on a flat surface at that
    // yaw.
    EXPECT_NEAR(ToSurfaceUV({60, 20}).y, 2 * 0.51980335f, 1e-5);
    EXPECT_EQ(ToSurfaceUV({90, 0}), ToSurfaceUV({85, 0}));
    EXPECT_NEAR(FractionToDegrees(0.5f), 31.898412f, 1e-3);

    // The edge keeps its direction, x / z being 1.1625 in each row, while more curvature brings it
    // nearer and turns it further.
    for (const auto& [curvature, x, z, yaw] : {std::tuple{0.0f, 8.137277f, 7.0f, 0.0f},
                                               {0.5f, 6.7219734f, 5.7825013f, 20.728382f},
                                               {2, 5.3066703f, 4.5650028f, 49.29661f}}) {
        SetCurvature(curvature);
        EXPECT_THAT(PositionOnPlane({FractionToDegrees(1), 0}, 7), IsNear({x, 0, z}));
        EXPECT_NEAR(SurfaceYawDegrees(1, 7), yaw, 1e-3);
    }
    // The 2 set last was held at 1, so setting 1 changes nothing.
    EXPECT_FALSE(SetCurvature(1));
}

class FlatBackgroundRendererTest : public SceneMediaFixture {
protected:
    FlatBackgroundRendererTest()
    {
        ResetGeometry();
        flat.Configure(7);
        flat.SetMediaFolderPath(folder.Path());
        // The glow would colour the surroundings that the tests expect to be black.
        flat.SetAmbilightEnabled(false);
        ended = flat.OnVideoEnded.Subscribe(Note("ended"));
    }
    ~FlatBackgroundRendererTest() override { ResetGeometry(); }

    void Load(const FlatBackground& background, std::optional<float> loopTime = {})
    {
        // Cleared before the call, so that a note made inside LoadScene is kept.
        notes.clear();
        flat.LoadScene(background, loopTime, Note("ready"));
    }

    FlatBackgroundRenderer& flat = root.Add<FlatBackgroundRenderer>();
    Subscription ended;
};

TEST_F(FlatBackgroundRendererTest, PicturesAndVideosAreUprightOnAScreenThatFollowsTheFit)
{
    for (const FlatBackground& background :
         {FlatBackground{false, Add("q.jpg", Quadrants())}, FlatBackground{true, Add(QuadrantsClip())}}) {
        ClearViewportFit();
        Load(background);
        // A picture without a loop time reports its end too, so one wait serves both kinds.
        RunUntilNoted("ended");
        EXPECT_THAT(notes, ElementsAre("ready", "ended"));
        EXPECT_THAT(engine.PixelAt(0, 0), Red);

        // A square view makes the half width 4.04, which is 90 of the 180 pixel rows. The picture
        // then spans x 70 to 250 and, at 16:9, y 39 to 141; the samples lie a few pixels inside or
        // outside those edges.
        SetViewportFit(60, 1);
        flat.RefreshCurvature();
        const Image screen = engine.Capture();
        EXPECT_THAT(screen.At(68, 60), Black);
        EXPECT_THAT(screen.At(72, 41), Red);
        EXPECT_THAT(screen.At(248, 41), Green);
        EXPECT_THAT(screen.At(72, 138), Blue);
        EXPECT_THAT(screen.At(72, 143), Black);
    }
    flat.Clear();
    EXPECT_THAT(engine.PixelAt(72, 41), Black);
}

TEST_F(FlatBackgroundRendererTest, AVideoTakesOverFromItsPosterOrFromThePreviousPictureAndLoops)
{
    // Until "ready" is noted the old picture must stand, and from then on the new one, so a single
    // black frame in between fails.
    const auto watch = [&](int frames, const auto& from, const auto& to) {
        for (int frame = 0; frame < frames; ++frame) {
            ASSERT_THAT(engine.CenterPixel(), notes.empty() ? from : to) << "frame " << frame;
            engine.Step(50ms);
        }
        EXPECT_THAT(notes, ElementsAre("ready"));
    };
    Load({true, Add(ColorClip("red", 3)), Add("poster.jpg", Image(8, 4, {0, 255, 0}))});
    watch(6, Green, Red);
    Load({true, Add(ColorClip("blue", 3))}, 1);
    watch(70, Red, Blue);
    // 70 steps of 50 ms are 3.5 s. The 3 s clip turns back to 1 s once, giving 1.5 s less a short
    // start.
    EXPECT_NEAR(flat.CurrentTime(), 1.45, 0.06);
}

TEST_F(FlatBackgroundRendererTest, WhatCannotBeShownStillLetsTheSceneGoOn)
{
    const FlatBackground backgrounds[] = {
        {true, "Media/missing.mp4"},
        {true, Add("corrupt.mp4", "no video")},
        {true, Add(ToneFile(0.5))},
        {false, Add("corrupt.jpg", "no picture")},
    };
    for (const FlatBackground& background : backgrounds) {
        log.Clear();
        Load(background);
        // Long enough for the tone file, which has sound but no picture, to be given up.
        engine.Advance(16s, 200ms);
        EXPECT_THAT(notes, ElementsAre("ready", "ended")) << background.RelativePath;
        EXPECT_EQ(log.Warnings().size(), 1u) << background.RelativePath;
    }

    // With no background the callback has run by the time LoadScene returns; the engine is not
    // stepped in between.
    flat.LoadScene(std::nullopt, {}, Note("nothing"));
    EXPECT_EQ(notes.back(), "nothing");
}

TEST_F(FlatBackgroundRendererTest, AVideoObeysMuteAndPauseAlsoBehindItsPoster)
{
    SoundRecorder sound;
    flat.SetVolume(0);
    Load({true, Add(ColorClip("red", 3, Tone))});
    engine.Step();
    flat.Pause();
    engine.Advance(3s);
    EXPECT_THAT(notes, IsEmpty());

    flat.Resume();
    engine.Advance(500ms);
    EXPECT_THAT(notes, ElementsAre("ready"));
    EXPECT_EQ(sound.Level(4), 0);
    flat.SetVolume(1);
    engine.Advance(200ms);
    EXPECT_NEAR(sound.Level(), 0.5, 0.02);

    flat.Pause();
    engine.Advance(1s);
    // Only the 500 ms and 200 ms of play count, not the pauses.
    EXPECT_NEAR(flat.CurrentTime(), 0.7, 0.03);
    EXPECT_EQ(sound.Level(), 0);
}

TEST_F(FlatBackgroundRendererTest, TheGlowEasesInWithTheColourOfTheNearestEdgeAndFadesWithDistance)
{
    const auto toward = [&](float yaw, float pitch) { return Look(yaw, pitch), engine.CenterPixel(); };
    Load({true, Add(QuadrantsClip())});
    RunUntilNoted("ready");
    flat.SetAmbilightEnabled(true);
    engine.Advance(200ms);
    const int early = toward(-51, 25).R;
    engine.Advance(5s, 100ms);

    // The left edge lies at atan(8.137 / 7) = 49.3 degrees, so a yaw of -51 looks just past it.
    const Color32 left = toward(-51, 25);
    EXPECT_THAT(left, IsColor(46, 5, 5, 6));
    EXPECT_LT(early, left.R / 2);
    EXPECT_THAT(toward(51, 25), IsColor(5, 46, 5, 6));
    EXPECT_LT(toward(-75, 25).R, left.R / 3);
    EXPECT_GT(toward(-75, 25).R, 0);
    EXPECT_THAT(toward(-101, 0), Black);

    flat.SetAmbilightEnabled(false);
    EXPECT_THAT(toward(-51, 25), Black);
    flat.SetAmbilightEnabled(true);
    flat.SetVisible(false);
    EXPECT_THAT(toward(-51, 25), Black);
}

} // namespace
} // namespace ViviruZI::Player
