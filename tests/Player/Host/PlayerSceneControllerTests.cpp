/*
 * Plays small authored scenarios through the whole player and checks what a viewer would see, hear
 * and be able to do as scenes follow one another. Each test builds scenes from generated media,
 * starts them on a TestRun, and advances engine time or selects elements by id. Outcomes are read
 * from the rendered pixels, the recorded sound level, the view's yaw, and the Answers and Notes
 * that the run collects in order.
 */
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Headset/Simulator/SimulatedHeadset.h"
#include "Engine/Math/Scalars.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Support/TestMedia.h"
#include "Player/Camera/PlayerCameraController.h"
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

std::string Picture(TestRun& run, const std::string& name, Color32 color)
{
    return run.AddMedia(name, Image(64, 32, color).EncodePng());
}

/// Its one element lies out of the way, and tells when the scene is there.
PlaybackScene Marked(const std::string& id)
{
    return AScene(id, {AGroup({ATimer(id, 1000)})});
}

// Relies on the scene holding an element with the scene's own id, as Marked builds it. The request
// alone does not mean that the scene is there; the arrival of that element does.
void Enter(TestRun& run, const std::string& id)
{
    run.State().GoToScene(id);
    run.Await(id);
}

float ViewYaw()
{
    return WrapDegrees(EulerAngles(Camera::Main()->GetNode().Rotation()).y);
}

TEST(PlayerSceneControllerTest, NoFrameIsBlackBetweenAnyTwoKindsOfSceneOrInALoop)
{
    TestRun run(Means::Touch, {160, 90});
    const auto picture = Picture(run, "green.png", {0, 255, 0});
    const auto clip = run.CopyMedia(ColorClip("red", 1));
    std::vector scenes{OnSphere(Marked("panorama"), picture), OnSphere(Marked("film"), clip),
                       OnScreen(Marked("photo"), picture), OnScreen(Marked("footage"), clip)};
    // The clip lasts one second and is watched for longer, so the seam of the loop is checked as
    // well.
    for (auto& scene : scenes)
        scene.VideoLoopTime = 0;
    run.Start(AScenario(scenes));
    run.Await("panorama");

    // Red and green each bring the sum to 255 and a blend of the two stays near it, while black
    // brings 0, so a dark frame in any transition falls below 200. The assertion leaves only this
    // lambda, and the outer loop goes on to the next pair.
    const auto watch = [&](Duration time) {
        for (; time > 0s; time -= 50ms) {
            run.Engine().Step(50ms);
            const Color32 pixel = run.Engine().CenterPixel();
            ASSERT_GT(pixel.R + pixel.G, 200);
        }
    };
    // Every ordered pair of the four follows once.
    for (const char next : std::string_view("0102031121322330")) {
        // With scene 0 already showing, the digits read as 0 to 0, 0 to 1, 1 to 0, 0 to 2 and so
        // on. These are sixteen moves, including each scene into itself.
        const auto& scene = scenes[static_cast<std::size_t>(next - '0')];
        SCOPED_TRACE(run.State().CurrentScene()->Id + " to " + scene.Id);
        run.State().GoToScene(scene.Id);
        // Scenes 1 and 3 are the videos. They get 1500 ms, to pass the end of the one second clip;
        // a still needs only 300 ms.
        watch(next == '1' || next == '3' ? 1500ms : 300ms);
        EXPECT_THAT(run.Engine().CenterPixel(),
                    next == '1' || next == '3' ? IsColor(255, 0, 0, 6) : IsColor(0, 255, 0));
    }
}

TEST(PlayerSceneControllerTest, TransitionsFollowAStillAtOnceAndAVideoAtItsEnd)
{
    TestRun run;
    const auto picture = Picture(run, "green.png", {0, 255, 0});
    const auto clip = run.CopyMedia(ColorClip("red", 2));
    // The transition carries its scene's id, so Answers spells out the order in which the scenes
    // were left.
    const auto leadingTo = [](const std::string& id, ElementAction next) {
        return AScene(id, {AGroup({ATransition(id, std::move(next))})});
    };
    run.Start(AScenario({OnSphere(leadingTo("a", To("b")), picture), OnScreen(leadingTo("b", To("c")), picture),
                         OnSphere(leadingTo("c", To("d")), clip), OnScreen(leadingTo("d", ToEnding), clip)}));

    // Both stills are left at once, which puts the two second clip of "c" on screen early in this
    // stretch. It is still running at 1.5 s, over by 3.5 s, and the clip of "d" is over by 5 s.
    run.Engine().Advance(1500ms);
    EXPECT_THAT(run.Answers, ElementsAre("a", "b"));
    run.Engine().Advance(2s);
    EXPECT_THAT(run.Answers, ElementsAre("a", "b", "c"));
    run.Engine().Advance(1500ms);
    EXPECT_THAT(run.Notes, ElementsAre("flat on", "flat off", "flat on", "ended"));
}

TEST(PlayerSceneControllerTest, TheSceneThatAClickEndsGoesAtTheEndOfThatFrame)
{
    TestRun run;
    run.Start(AScenario({AScene("a", {AGroup({AButton("go", To("b"))})}), Marked("b")}));
    const auto button = run.Await("go");
    std::vector<bool> buttonDuringClick;
    // The handle turns false once its button is destroyed. Sampling it inside the request shows
    // that the button outlives its own click handler, and the check after the selection shows that
    // it is gone when the frame ends.
    const auto watching = run.State().OnRequestSceneLoad.Subscribe(
        [&](const auto&) { buttonDuringClick.push_back(static_cast<bool>(button)); });
    run.Select("go");
    EXPECT_THAT(buttonDuringClick, ElementsAre(true));
    EXPECT_FALSE(button);
    run.Await("b");
}

TEST(PlayerSceneControllerTest, MissingAndCorruptFilesAndLinksToNowhereHoldNothingUp)
{
    TestRun run;
    // These exist but hold plain text, so opening them succeeds and decoding fails. Nothing is
    // added under "gone", which covers the files that are missing altogether.
    for (const auto* name : {"bad.mp4", "bad.png", "flat-imagebad.jpg", "flat-videobad.mp4", "flat-audiobad.mp3",
                             "flat-videobad-thumbnail.jpg"})
        run.AddMedia(name, "not what it says");
    std::vector<PlaybackScene> scenes;
    for (const auto place : {OnSphere, OnScreen})
        for (const std::string file : {"bad.mp4", "bad.png", "gone.mp4", "gone.png"}) {
            // The stem doubles as the attachment id: "bad.mp4" gives "bad", which matches names
            // such as "flat-imagebad.jpg".
            const std::string id = file.substr(0, file.find('.'));
            const auto media = [&](FlatMediaType type) { return ATooltip("tip", FlatMediaData{id, type}); };
            // Taken before the scene is added, so it is both this scene's id and its index. Two
            // placements of four files give 0 to 7, and number 7 leads to the ending instead of to
            // a scene 8.
            const auto number = scenes.size();
            scenes.push_back(place(
                AScene(
                    std::to_string(number),
                    {AGroup({media(FlatMediaType::Image), media(FlatMediaType::Video), media(FlatMediaType::Audio),
                             AHotspot("spot", {.Shape = HotspotShape::Image, .ImageAttachmentId = id}),
                             ASound(id, AudioInteraction::Autoplay), ATimer("lost", 0, To("nowhere"))}),
                     AGroup({ATransition("next", number == 7 ? ToEnding : To(std::to_string(number + 1)))}, {}, 0.2f)}),
                "Media/" + file));
        }
    run.Start(AScenario(scenes));
    // Eight scenes share these 14 seconds, so a single one that waits for its broken media would
    // use up the time. The jumps to "nowhere" must not count as visits either.
    run.Engine().RunUntil([&] { return run.Result.has_value(); }, 14s);
    EXPECT_EQ(run.State().ScenesVisited(), 8);

    auto headless = AScenario({AScene("a")});
    // A scenario whose first scene does not exist must still survive a replay and a frame, and
    // must give a result when aborted.
    headless.StartSceneId = "nowhere";
    run.Start(headless);
    run.Host().ReplayCurrentScene();
    run.Engine().Step();
    run.Host().Abort();
    EXPECT_FALSE(run.Result.value().Completed);
}

TEST(PlayerSceneControllerTest, EverySceneSoundObeysMuteAndRestsUnderAMediaPanel)
{
    TestRun run;
    const SoundRecorder sound;
    // Eight seconds outlast all the waits on one scene, so silence below comes from the mute or
    // the panel and not from the end of the sound.
    const auto clip = run.CopyMedia(ColorClip("red", 8, Tone));
    run.CopyMedia(ToneFile(8), "flat-audiohum.mp3");
    // Half a second lets fades finish before the level is read.
    const auto levelSoon = [&] { return run.Engine().Advance(500ms), sound.Level(); };

    const auto panel = AMediaPanel("info");
    // The three sources of sound in turn: the video of a sphere, the video of a flat screen, and a
    // sound element in a scene without media.
    for (const auto& scene : {OnSphere(AScene("sphere", {panel}), clip), OnScreen(AScene("flat", {panel}), clip),
                              AScene("element", {panel, AGroup({ASound("hum", AudioInteraction::Autoplay)})})}) {
        SCOPED_TRACE(scene.Id);
        run.Start(AScenario({scene}));
        // Muted before the scene is up, so a sound that starts later has to pick up the volume
        // already set.
        run.Host().SetVolume(0);
        run.Await("info");
        EXPECT_LT(levelSoon(), 0.01);
        run.Host().SetVolume(1);
        EXPECT_GT(levelSoon(), 0.2);
        run.Select("info");
        EXPECT_LT(levelSoon(), 0.01);
        run.Select(TestRun::Find("#media-close"));
        EXPECT_GT(levelSoon(), 0.2);
    }
}

TEST(PlayerSceneControllerTest, AMediaPanelHoldsTheRunAndCanBeOpenedAgain)
{
    TestRun run;
    run.Start(AScenario({AScene("a", {AMediaPanel("info"), AGroup({ATimer("late", 3, ToEnding)})})}));
    run.Select("info");
    // Longer than the timer's 3 seconds. Had the timer kept running behind the panel, the run
    // would have ended here.
    run.Engine().Advance(5s);
    EXPECT_FALSE(run.Look().IsEnabled());
    run.Select(TestRun::Find("#media-close"));
    run.Engine().Advance(500ms);
    EXPECT_TRUE(run.Look().IsEnabled());

    run.Select("info");
    // Aborting with the panel open must close it first, which is why "panel off" comes before
    // "ended" and the look is enabled again.
    run.Host().Abort();
    EXPECT_THAT(run.Answers, ElementsAre("info", "info"));
    EXPECT_THAT(run.Notes, ElementsAre("panel on", "panel off", "panel on", "panel off", "ended"));
    EXPECT_TRUE(run.Look().IsEnabled());
}

TEST(PlayerSceneControllerTest, TheDocumentOpenedWhileASceneLoadsHoldsThatSceneToo)
{
    TestRun run;
    const auto picture = Picture(run, "green.png", {0, 255, 0});
    run.Start(AScenario({OnSphere(AScene("a", {AGroup({ATimer("late", 1, ToEnding)})}), picture)}));
    // Opened before the scene had a frame to appear in. The one second timer must not start
    // counting behind the document, and it fires only after the close.
    run.Host().OpenMediaPanel(AMediaPanel("document").Slides);
    run.Engine().Advance(3s);
    EXPECT_THAT(run.Answers, IsEmpty());
    run.Select(TestRun::Find("#media-close"));
    run.Engine().Advance(2s);
    EXPECT_THAT(run.Answers, ElementsAre("late"));
}

TEST(PlayerSceneControllerTest, InAHeadsetAMediaPanelDimsTheWorldAndHidesTheElements)
{
    TestRun run(Means::Controller);
    run.Start(AScenario({OnSphere(AScene("a", {AMediaPanel("info")}), Picture(run, "grey.png", {200, 200, 200}))}));
    const auto button = run.Await("info");
    run.Select("info");
    run.Engine().Advance(500ms);
    // The corner lies outside the panel, so it shows the world alone, dimmed from 200 to 70.
    EXPECT_THAT(run.Engine().PixelAt(2, 2), IsColor(70, 70, 70));
    // The button is hidden and not destroyed: the same handle shows it again after the close.
    EXPECT_FALSE(button->IsDisplayed());

    run.Select(TestRun::Find("#media-close"));
    run.Engine().Advance(1s);
    EXPECT_THAT(run.Engine().PixelAt(2, 2), IsColor(200, 200, 200));
    EXPECT_TRUE(button->IsDisplayed());
}

TEST(PlayerSceneControllerTest, OnlyTheFirstSceneAndOneWithANorthOffsetTurnTheViewer)
{
    for (const Means means : {Means::Touch, Means::Controller}) {
        TestRun run(means);
        auto turned = Marked("turned");
        turned.NorthOffset = 40;
        run.Start(AScenario({Marked("first"), turned, Marked("later")}));
        Enter(run, "turned");
        EXPECT_NEAR(ViewYaw(), 40, 0.01);
        // This scene sets no offset, so the viewer keeps the 40 degrees of the scene before. Only
        // the restart, which makes "first" the opening scene again, returns the yaw to 0.
        Enter(run, "later");
        EXPECT_NEAR(ViewYaw(), 40, 0.01);
        run.Host().RestartPlayback();
        run.Await("first");
        EXPECT_NEAR(ViewYaw(), 0, 0.01);
    }
}

TEST(PlayerSceneControllerTest, SaysWhenASceneIsStereoAndPlaysAgainAfterFadingOut)
{
    TestRun run;
    const auto picture = Picture(run, "green.png", {0, 255, 0});
    auto stereo = OnSphere(Marked("stereo"), picture);
    stereo.Media->Stereoscopic = true;
    run.Start(AScenario({stereo, OnScreen(Marked("flat"), picture)}));
    run.Await("stereo");
    Enter(run, "flat");
    // The order between leaving stereo and entering the flat scene is left open here.
    EXPECT_THAT(run.Notes, testing::UnorderedElementsAre("stereo on", "stereo off", "flat on"));

    run.Host().Abort();
    run.Host().FadeOutMedia();
    // Cleared after the fade, so the "flat off" below belongs to the restart and not to the abort
    // or the fade.
    run.Notes.clear();
    run.Host().RestartPlayback();
    run.Await("stereo");
    EXPECT_THAT(run.Notes, ElementsAre("flat off", "stereo on"));
    EXPECT_THAT(run.Engine().CenterPixel(), IsColor(0, 255, 0));
}

TEST(PlayerSceneControllerTest, AFlatSceneHoldsTheViewUntilItIsZoomed)
{
    TestRun run;
    run.Start(AScenario({OnScreen(Marked("flat"), Picture(run, "green.png", {0, 255, 0})), Marked("sphere")}));
    const auto swipeAndSettle = [&] {
        run.Engine().Drag({600, 180}, {40, 180});
        run.Engine().Advance(2s);
        return ViewYaw();
    };
    EXPECT_NEAR(swipeAndSettle(), 0, 0.1);
    // The corner is green, so the unzoomed screen fills the view and leaves nothing to turn
    // towards.
    EXPECT_THAT(run.Engine().PixelAt(2, 2), IsColor(0, 255, 0));

    // At 16:9 the vertical 60 degrees reach atan(tan 30 * 16/9) = 45.7 to the side, and 30 degrees
    // reach 25.5. The duration of 0 applies the zoom without easing.
    run.Look().AnimateFov(30, 0);
    // The screen reaches 45.7 degrees to either side and the zoomed view 25.5, with 3 to spare.
    EXPECT_NEAR(swipeAndSettle(), 45.7 - 25.5 + 3, 0.2);

    // The limits of the flat scene must not carry over: the same swipe now turns freely.
    Enter(run, "sphere");
    EXPECT_GT(std::abs(swipeAndSettle()), 45);
}

TEST(PlayerSceneControllerTest, InAHeadsetTheFlatScreenComesUpWhereTheViewerLooks)
{
    TestRun run(Means::Controller);
    const auto picture = Picture(run, "green.png", {0, 255, 0});
    const auto centred = [](const std::string& id) { return AScene(id, {AGroup({AHotspot(id)})}); };
    run.Start(AScenario({centred("sphere"), OnScreen(centred("flat"), picture)}));
    run.Engine().Simulator().Look(70, 20);
    run.Await("sphere");

    Enter(run, "flat");
    // The screen takes over the viewer's heading of 70 degrees, and its elements move with it.
    EXPECT_NEAR(TestRun::AnglesOf(run.Await("flat")).x, 70, 0.1);
    run.Engine().Simulator().Look(-30, 0);
    // Lets the new head pose arrive before the recentring reads it.
    run.Engine().Step();
    run.Host().OnViewRecentred();
    EXPECT_NEAR(TestRun::AnglesOf(run.Await("flat")).x, -30, 0.1);
    Enter(run, "sphere");
    // Elements on a sphere keep their place in the world, wherever the viewer looked in the
    // meantime.
    EXPECT_NEAR(TestRun::AnglesOf(run.Await("sphere")).x, 0, 0.1);
}

TEST(PlayerSceneControllerTest, CleaningUpInTheMiddleOfALoadLeavesNothingBehind)
{
    TestRun run;
    const auto clip = run.CopyMedia(ColorClip("red", 2));
    run.Start(AScenario({OnScreen(Marked("flat"), clip), OnSphere(Marked("sphere"), clip)}));
    run.Await("flat");
    // The menu's gaze highlight stands aside while the player's scene is loaded.
    EXPECT_TRUE(Scene::Current().IsLoaded("Player"));
    run.State().GoToScene("sphere");
    run.Host().OpenMediaPanel(AMediaPanel("document").Slides);
    run.Host().Cleanup();
    // Gives the interrupted load and the opening panel time to finish, so that anything they would
    // still create shows up in the checks below.
    run.Engine().Advance(1s);

    EXPECT_FALSE(Scene::Current().IsLoaded("Player"));
    EXPECT_THAT(Toolkit::Document::All(), IsEmpty());
    EXPECT_FALSE(Player::FlatSceneGeometry::ViewportFitActive());
    EXPECT_THAT(run.Engine().CenterPixel(), IsColor(0, 0, 0));
}

} // namespace
} // namespace ViviruZI::Testing
