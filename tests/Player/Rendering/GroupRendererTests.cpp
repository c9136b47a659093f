/*
 * Runs the whole player on a simulated device and checks what its group, hotspot and tooltip
 * renderers lay out, draw and react to. A test builds a scenario, starts it through a TestRun,
 * waits for an element and then measures its layout, its place in the world or the pixels on the
 * screen. Starting again on the same TestRun clears the recorded answers but keeps the media
 * files, which have to be added before the scenario that uses them starts.
 */
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Support/TestMedia.h"
#include "Player/Media/Flat/FlatSceneGeometry.h"
#include "Player/Support/Authoring.h"
#include "Player/Support/TestRun.h"
#include "Toolkit/Panels/Document.h"

namespace ViviruZI::Testing {
namespace {

using namespace Authoring;
using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;

void Show(TestRun& run, std::vector<PlaybackGroup> groups, PlaybackConfig config = {})
{
    run.Start(AScenario({AScene("a", std::move(groups))}), std::move(config));
}

PlaybackGroup AQuestion()
{
    // AGroup makes a stack of several elements, so the layout has to be replaced afterwards to get
    // a question with answers.
    auto group = AGroup({ATooltip("question"), AButton("yes"), AButton("no")});
    group.Layout = LayoutType::MultipleChoice;
    return group;
}

MATCHER_P2(IsAt, yaw, pitch, "")
{
    // Compares yaw and pitch together as a distance in degrees. It does not wrap, so -180 and 180
    // would count as far apart.
    return glm::distance(arg, Vec2(yaw, pitch)) < 0.1f;
}

TEST(GroupRendererTest, AHotspotKeepsItsSpotUnderAnyCaptionAndABubblePointsWithItsTip)
{
    TestRun run;
    auto caption = ATooltip("caption");
    caption.Label->Text = "A caption that is long enough to take a good many lines in so narrow a bubble";
    Show(run, {AGroup({caption, AHotspot("spot")}, {30, 10}), AGroup({ATooltip("tip")}, {-120, -25})});

    EXPECT_THAT(TestRun::AnglesOf(run.Await("spot")), IsAt(30, 10));
    // Proves that the caption really wrapped into several lines; with a short one the hotspot
    // could keep its spot by luck.
    EXPECT_GT(run.Await("caption")->Height(), 80);
    const auto tip = run.Await("tip");
    // The tip is the middle of the bottom edge. That point, not the bubble's centre, has to sit at
    // the authored angles.
    EXPECT_THAT(TestRun::AnglesOf(tip, Vec2(tip->Width() / 2, tip->Height())), IsAt(-120, -25));
}

TEST(GroupRendererTest, OnAFlatSceneAHotspotCoversItsPartOfThePictureOnAnyDevice)
{
    // A red patch from 62.5 to 87.5 % across, and from 25 to 50 % down.
    Image picture(320, 180, {0, 255, 0});
    for (int y = 45; y < 90; ++y)
        for (int x = 200; x < 280; ++x)
            picture.At(x, y) = {255, 0, 0};
    // The patch has its middle at 75 % across, which is half way from the picture's centre to its
    // right edge.
    const float yaw = Player::FlatSceneGeometry::FractionToDegrees(0.5f);
    // Hidden, so that the pixels read below are those of the picture and not of the hotspot's own
    // fill.
    const auto spot = AHotspot("spot", {.Hidden = true});

    for (const Means means : {Means::Touch, Means::Controller}) {
        TestRun run(means, {480, 360});
        run.Start(AScenario(
            {OnScreen(AScene("a", {AGroup({spot}, {yaw, 8.5f})}), run.AddMedia("a.png", picture.EncodePng()))}));
        const auto visual = run.Await("spot");
        for (const bool curved : {false, true}) {
            run.Host().SetScreenCurved(curved);
            // Two opposite corners are enough: if both fall on red, the whole box lies inside the
            // patch, since the patch is a rectangle too. Flat and curved screens have to agree on
            // this.
            for (const Vec2 corner : {Vec2(0), visual->Layout().Size()}) {
                const Vec2 pixel = Camera::Main()->WorldToScreen(TestRun::InWorld(visual, corner)).value();
                EXPECT_THAT(run.Engine().PixelAt(static_cast<int>(pixel.x), static_cast<int>(pixel.y)),
                            IsColor(255, 0, 0));
            }
        }
    }
}

TEST(GroupRendererTest, AStackSpacesItsElementsAndWidensBubblesToItsButtons)
{
    TestRun run;
    auto wide = AButton("wide");
    wide.Label->Size = ElementSize::Wide;
    Show(run, {AGroup({ATooltip("tip"), AHotspot("spot"), wide})});
    const Rect tip = run.Await("tip")->Layout(), spot = run.Await("spot")->Layout(),
               button = run.Await("wide")->Layout();

    // The bubble takes the width of the wide button, 468, although its own text is short.
    EXPECT_EQ(tip.Width, 468);
    EXPECT_EQ(spot.Y - (tip.Y + tip.Height), 16);
    EXPECT_EQ(button.Y - (spot.Y + spot.Height), 8);
    EXPECT_EQ(button.Size(), Vec2(468, 36));
}

TEST(GroupRendererTest, AnswersTurnTowardsTheViewerOnlyOnTheSphere)
{
    TestRun run;
    // How much further away the right end of the answer is than its left end; negative when the
    // right end is turned towards the viewer, who looks along positive z.
    const auto depthAcross = [&] {
        const auto answer = run.Await("no");
        return TestRun::InWorld(answer, Vec2(answer->Width(), 0)).z - TestRun::InWorld(answer, Vec2(0)).z;
    };
    Show(run, {AQuestion()});
    // The answer is 234 pixels wide, which makes about 1.86 in the world; turned by 20 degrees,
    // its right end comes about 0.64 nearer.
    EXPECT_NEAR(depthAcross(), -234 / 125.5128 * std::sin(20 * std::numbers::pi / 180), 0.01);
    // The picture need not exist, because this checks the flat projection and not what the screen
    // shows.
    run.Start(AScenario({OnScreen(AScene("a", {AQuestion()}), "Media/none.png")}));
    EXPECT_NEAR(depthAcross(), 0, 1e-3);
}

TEST(GroupRendererTest, WithGazeArrowsReadingAnAnswerDoesNotChooseIt)
{
    TestRun run(Means::Gaze);
    Show(run, {AQuestion()}, {.MpcGazeArrows = true});
    // Looking at the text of the answer, and then at the question, lasts the full wait of the gaze
    // and still must record nothing. Selecting by id below goes to the arrow instead.
    run.Select(run.Await("no")->Get(".player-button-static"));
    run.Select(run.Await("question"));
    EXPECT_THAT(run.Answers, IsEmpty());
    run.Select("no");
    EXPECT_THAT(run.Answers, ElementsAre("no"));
}

TEST(HotspotRendererTest, AnEllipseCoversItsAuthoredAngles)
{
    TestRun run(Means::Touch, {1280, 720});
    Show(run, {AGroup({AHotspot("spot", {.WidthDegrees = 10, .HeightDegrees = 5})})});
    run.Await("spot");

    const Image screen = run.Engine().Capture();
    int width = 0, height = 0;
    for (int offset = -100; offset < 100; ++offset) {
        // The theme is pure blue on a black background, so the blue channel alone tells the
        // hotspot from what surrounds it. The two counts run along the axes through the middle of
        // the screen.
        width += screen.At(640 + offset, 360).B > 100;
        height += screen.At(640, 360 + offset).B > 100;
    }
    EXPECT_NEAR(width, 109, 1);
    EXPECT_NEAR(height, 55, 1);
    // Inside a box with round ends, but outside the ellipse.
    EXPECT_THAT(screen.At(640 + 36, 360 + 24), IsColor(0, 0, 0));
    // With half axes of about 54.5 and 27.5 this point gives 0.44 + 0.43 = 0.87, inside the
    // ellipse; the one before gives 0.44 + 0.76 = 1.20, outside it.
    EXPECT_GT(screen.At(640 + 36, 360 + 18).B, 100);
}

TEST(HotspotRendererTest, EveryShapeTakesEveryPointerOnlyInside)
{
    // Only the left half is painted opaque, so the picture's own pixels decide where the hotspot
    // can be hit.
    Image leftHalf(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            leftHalf.At(x, y) = {255, 255, 255, 255};
    const HotspotPolygon triangle{
        .WidthUnits = 0.2f, .HeightUnits = 0.2f, .PlanePoints = {{0, 0}, {0.2f, 0}, {0, 0.2f}}};
    // For the ellipses, twice the distance from the middle is squared and summed: (0.92, 0.1)
    // gives 0.71 + 0.64 = 1.35, outside, and (0.95, 0.5) gives 0.81, inside. For the triangle x +
    // y must stay below 1, and (0.6, 0.6) gives 1.2.
    const struct {
        HotspotData Hotspot;
        /// In fractions of the box.
        Vec2 Outside, Inside;
    } cases[] = {
        {{.WidthDegrees = 10, .HeightDegrees = 5}, {0.92f, 0.1f}, {0.95f, 0.5f}},
        {{.WidthDegrees = 20, .HeightDegrees = 4, .RotationDegrees = 45}, {0.05f, 0.9f}, {0.05f, 0.5f}},
        {{.Shape = HotspotShape::Polygon, .Polygon = triangle}, {0.6f, 0.6f}, {0.1f, 0.1f}},
        {{.Size = HotspotSize::Large, .Shape = HotspotShape::Image, .ImageAttachmentId = "1"},
         {0.75f, 0.5f},
         {0.25f, 0.1f}},
    };
    for (const Means means : {Means::Touch, Means::Gaze, Means::Controller}) {
        TestRun run(means);
        // The player finds the file by the attachment's id, here 1, within a fixed pattern of
        // names. The content is PNG in spite of the ending.
        run.AddMedia("flat-image1.jpg", leftHalf.EncodePng());
        for (const auto& [hotspot, outside, inside] : cases) {
            SCOPED_TRACE(fmt::format("{} by means {}", hotspot.Shape, static_cast<int>(means)));
            Show(run, {AGroup({AHotspot("spot", hotspot)}, {15, 10})});
            const auto visual = run.Await("spot");
            // The outside point goes first, while the list of answers is still empty. The inside
            // one then proves that the pointer was able to reach this hotspot at all.
            run.Select(visual, outside * visual->Layout().Size());
            EXPECT_THAT(run.Answers, IsEmpty());
            run.Select(visual, inside * visual->Layout().Size());
            EXPECT_THAT(run.Answers, ElementsAre("spot"));
        }
    }
}

TEST(HotspotRendererTest, AHiddenHotspotReactsUnseenAndShowsWhenItsTimeHasCome)
{
    TestRun run;
    Show(run, {AGroup({AHotspot("later", {.Hidden = true, .RevealAfterSeconds = 3})}),
               AGroup({AHotspot("never", {.Hidden = true})}, {20, 0})});
    run.Select("never");
    EXPECT_THAT(run.Answers, ElementsAre("never"));
    // Two seconds fall short of the 3 for the reveal, and two more pass it. The hotspot without a
    // reveal time stays unseen throughout.
    run.Engine().Advance(2s);
    EXPECT_EQ(run.Await("later")->Resolved().Opacity, 0);
    run.Engine().Advance(2s);
    EXPECT_EQ(run.Await("later")->Resolved().Opacity, 1);
    EXPECT_EQ(run.Await("never")->Resolved().Opacity, 0);
}

TEST(TooltipRendererTest, APictureKeepsItsShapeAndAMissingOneLeavesAGreyBox)
{
    TestRun run;
    // Has to exist before the scenario starts, or the message about the missing picture would go
    // by unheard.
    const LogCapture log;
    run.AddMedia("flat-imagetall.jpg", Image(40, 80, {255, 0, 0}).EncodePng());
    Show(run, {AGroup({ATooltip("tall", FlatMediaData{"tall", FlatMediaType::Image, 40, 80})}),
               AGroup({ATooltip("gone", FlatMediaData{"gone"})}, {40, 0})});

    const auto tall = run.Await("tall")->Get(".player-tooltip__media");
    EXPECT_NEAR(tall->Height(), 2 * tall->Width(), 1);
    const auto gone = run.Await("gone")->Get(".player-tooltip__media");
    // Without a picture there is no shape to keep, so the box falls back to 16 by 9.
    EXPECT_NEAR(gone->Height(), gone->Width() * 9 / 16, 1);
    EXPECT_TRUE(log.Contains("[TooltipRenderer] Flat image not found: "));
}

TEST(TooltipRendererTest, AVideoPlaysInsideTheBubbleAndEndsWithItsScene)
{
    TestRun run;
    const SoundRecorder sound;
    run.CopyMedia(ColorClip("red", 8, Tone), "flat-video1.mp4");
    run.Start(
        AScenario({AScene("a", {AGroup({ATooltip("tip", FlatMediaData{"1", FlatMediaType::Video, 64, 32, 100})})}),
                   AScene("b")}));
    run.Select(run.Await("tip")->Get(".player-tooltip__media-overlay"));
    run.Engine().Advance(1s);
    EXPECT_THAT(run.Engine().CenterPixel(), IsColor(255, 0, 0, 6));
    EXPECT_GT(sound.Level(), 0.2);
    // Starting the video is not an answer, so nothing may be recorded for it.
    EXPECT_THAT(run.Answers, IsEmpty());

    run.State().GoToScene("b");
    run.Engine().Advance(500ms);
    EXPECT_LT(sound.Level(), 0.01);
}

TEST(TooltipRendererTest, OneSoundPlaysAtATimeAndItsButtonHidesMeanwhile)
{
    TestRun run;
    const SoundRecorder sound;
    run.CopyMedia(ToneFile(8), "flat-audio1.mp3");
    const FlatMediaData audio{"1", FlatMediaType::Audio, 0, 0, 100, {0.2f, 1, 0.5f}};
    Show(run, {AGroup({ATooltip("first", audio)}), AGroup({ATooltip("second", audio)}, {40, 0})});
    const auto first = run.Await("first")->Get(".player-tooltip__audio-overlay");
    const auto second = run.Await("second")->Get(".player-tooltip__audio-overlay");
    // Presses one of the two buttons, lets a second pass and gives the opacity of both, and
    // whether anything sounds.
    const auto press = [&](const Toolkit::Ref<>& overlay) {
        run.Select(overlay);
        run.Engine().Advance(1s);
        return std::tuple(first->Resolved().Opacity, second->Resolved().Opacity, sound.Level() > 0.2);
    };

    EXPECT_EQ(press(first), std::tuple(0, 1, true));
    EXPECT_EQ(press(second), std::tuple(1, 0, true));
    // A second press on the same button stops its sound. The button takes that press although its
    // opacity is 0, and both show again afterwards.
    EXPECT_EQ(press(second), std::tuple(1, 1, false));
}

} // namespace
} // namespace ViviruZI::Testing
