/*
 * Checks the slide panel on a flat screen and in the headset: moving between slides, closing, and
 * loading pictures, clips and document pages. Show builds a fresh panel over a temporary media
 * folder and two shared media controllers, and files put there with Add are found through the
 * attachment id. Tests then read titles, pixels, the sound level, the log and the notes left by
 * the panel's events.
 */
#include "Engine/Device/Screen.h"
#include "Player/Media/Lanes/ElementAudioController.h"
#include "Player/Media/Lanes/FlatMediaController.h"
#include "Player/Overlays/MediaPanel/MediaPanel2D.h"
#include "Player/Overlays/MediaPanel/MediaPanelOverlay.h"
#include "Player/Overlays/OverlayFixture.h"
#include "Toolkit/Controls/ScrollView.h"

namespace ViviruZI::Player::MediaPanel {
namespace {

using namespace Testing;
using Engine::Image;
using Engine::Vec2;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

PlaybackSlide Text(std::string title)
{
    return {.Type = SlideType::Text, .Title = std::move(title)};
}

// The id becomes part of the file name, so an image with id "1" is looked up as flat-image1.jpg.
// The volume is set because one test measures how loud a clip plays.
PlaybackSlide Attached(SlideType type, std::string id)
{
    return {.Type = type, .Attachment = FlatAttachmentData{.Id = std::move(id)}, .Volume = 100};
}

class MediaPanelTest : public OverlayFixture {
protected:
    void Show(std::vector<PlaybackSlide> slides)
    {
        panel = std::make_unique<MediaPanel2D>(SlideContext{folder.Path(), &video, &audio});
        Watch(panel->OnSlideChanged, "changed");
        Watch(panel->OnClosed, "closed");
        panel->Show(std::move(slides));
        // A few frames let the slide load and the layout settle before a test looks at it.
        engine.StepFrames(3);
    }

    static std::string Title() { return TextOf(".media-panel__slide-title"); }

    /// In panel pixels, as multiples of the distance that counts as a swipe.
    void Swipe(Vec2 thresholds)
    {
        const float scale = The(".media-panel")->GetPanel()->PixelScale();
        // The drag length is 40 units at 160 dpi, scaled to screen pixels. At 160 dpi and a scale
        // of 1, a travel of {-3, 0} drags 120 pixels to the left.
        const Vec2 from = PixelOf(".media-panel__card");
        engine.Drag(from, from + thresholds * 40.0f * Engine::Screen::Current().Dpi() / 160.0f * scale);
    }

    // Page numbers count from 1, and pages without a picture still advance the count.
    static std::vector<int> LoadedPages()
    {
        std::vector<int> numbers;
        for (int number = 1; const auto& page : All(".media-panel__pdf-page")) {
            if (page->Resolved().BackgroundImage.Picture)
                numbers.push_back(number);
            ++number;
        }
        return numbers;
    }

    // The panel holds pointers to both controllers, so they are declared before it and outlive it.
    FlatMediaController video;
    ElementAudioController audio{"interactive", 1};
    std::unique_ptr<MediaPanel2D> panel;
};

TEST_F(MediaPanelTest, ArrowsAndDotsFollowTheSlideWithoutWrappingAround)
{
    Show({Text("One"), Text("Two")});
    EXPECT_FALSE(IsShown("#media-previous"));
    EXPECT_FALSE(IsShown("#media-scroll-down"));
    panel->PreviousSlide();
    EXPECT_THAT(notes, IsEmpty());

    Click("#media-next");
    // Already on the last slide, so this neither wraps round nor adds a "changed" note.
    panel->NextSlide();
    EXPECT_EQ(Title(), "Two");
    EXPECT_FALSE(IsShown("#media-next"));
    EXPECT_EQ(The(".media-panel__dot--active"), All(".media-panel__dot").at(1));
    Click("#media-previous");
    EXPECT_EQ(Title(), "One");
    EXPECT_THAT(notes, ElementsAre("changed", "changed"));

    Show({Text("Alone")});
    EXPECT_FALSE(IsShown("#media-next") || IsShown("#media-previous") || IsShown(".media-panel__dot"));
    Show({});
    EXPECT_FALSE(IsShown(".media-panel"));
    EXPECT_THAT(log.Warnings(), IsEmpty());
}

TEST_F(MediaPanelTest, OnlyALongLevelSwipeTurnsTheSlide)
{
    Show({Text("One"), Text("Two"), Text("Three")});
    // Each swipe starts from the slide the one before left: a swipe right on the first slide, one
    // too short and one too steep all stay on "One". Dragging left moves forward, and a slight
    // slope is allowed.
    const std::pair<Vec2, const char*> swipes[] = {{{3, 0}, "One"},  {{-0.5f, 0}, "One"}, {{-3, 5}, "One"},
                                                   {{-3, 1}, "Two"}, {{-3, 0}, "Three"},  {{3, 0}, "Two"}};
    for (const auto& [travel, title] : swipes) {
        Swipe(travel);
        EXPECT_EQ(Title(), title) << travel.x << ", " << travel.y;
    }
}

TEST_F(MediaPanelTest, ClosesByItsButtonOrATapBesideItAndByNothingElse)
{
    const Vec2 beside(2, 90);
    Show({Text("One"), Text("Two")});
    Click(".media-panel__card");
    Click(".media-panel__dots");
    // Letting go beside the card after a drag from it is not a tap beside it, and here it turns no
    // slide either.
    engine.Drag(PixelOf(".media-panel__card"), beside);
    EXPECT_THAT(notes, IsEmpty());

    engine.Tap(beside);
    EXPECT_FALSE(IsShown(".media-panel"));
    // The tap has already closed the panel, so disposing it must not report "closed" again.
    panel->Dispose();
    EXPECT_THAT(notes, ElementsAre("closed"));

    Show({Text("One")});
    const auto closing = panel->OnClosed.Subscribe([this] { panel.reset(); });
    Click("#media-close");
    EXPECT_THAT(notes, ElementsAre("closed", "closed"));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(MediaPanelTest, APictureThatCannotBeShownLeavesAGreySlideAndAWarning)
{
    Add("flat-image1.jpg", Image(16, 9, {255, 0, 0}));
    Add("flat-image2.jpg", "not a picture");
    Show({Attached(SlideType::Image, "1")});
    EXPECT_THAT(engine.CenterPixel(), Red);

    // Id 2 has a file that cannot be decoded and id 3 has no file at all. Clearing the log first
    // means each case must give exactly one warning of its own.
    for (const auto [id, warning] : {std::pair("2", "Failed to load image: "), {"3", "Image not found: "}}) {
        log.Clear();
        Show({Attached(SlideType::Image, id)});
        EXPECT_THAT(engine.CenterPixel(), IsColor(51, 51, 51));
        EXPECT_THAT(log.Warnings(), ElementsAre(HasSubstr(warning)));
    }
}

TEST_F(MediaPanelTest, BrokenSlidesAndSlidesLeftAtOnceDoNoHarm)
{
    Add("flat-image1.jpg", "not a picture");
    std::vector<PlaybackSlide> slides{Text(""), Attached(SlideType::Image, "1")};
    // Every type comes without an attachment, with a file that is missing and with an id that
    // climbs out of the folder. That makes 2 + 5 * 3 = 17 slides.
    for (const auto type : {SlideType::Image, SlideType::Video, SlideType::Audio, SlideType::Pdf, SlideType(17)})
        slides.insert(slides.end(), {{.Type = type}, Attached(type, "missing"), Attached(type, "/../../outside")});

    // With 0 frames each slide is left before a frame has run; with 3 it has time to try loading.
    for (const int frames : {0, 3}) {
        Show(slides);
        for (std::size_t i = 1; i < slides.size(); ++i) {
            panel->NextSlide();
            engine.StepFrames(frames);
        }
    }
    // One note per NextSlide, 2 * 16 = 32. Replacing the first panel in the second round adds no
    // "closed".
    EXPECT_THAT(notes, SizeIs(2 * (slides.size() - 1)));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(MediaPanelTest, AVideoPlaysByItselfAndAgainOnATap)
{
    // The clip is blue and lasts 0.6 s, while its thumbnail is green, so the pixel tells playing
    // at 0.3 s from ended at 1.3 s.
    Add("flat-video1.mp4", Files::ReadAll(ColorClip("blue", 0.6, Tone)));
    Add("flat-video1-thumbnail.jpg", Image(16, 9, {0, 255, 0}));
    const SoundRecorder sound;
    Show({Attached(SlideType::Video, "1"), Text("After")});
    engine.Advance(300ms);
    EXPECT_THAT(engine.PixelAt(80, 90), Blue);

    engine.Advance(1s);
    EXPECT_GT(engine.PixelAt(80, 90).G, 150);
    Click(".media-panel__video-overlay");
    engine.Advance(200ms);
    EXPECT_GT(sound.Level(), 0.3);

    // Only about 0.4 s into the replay when the level is read, so the silence comes from leaving
    // the slide and not from the clip's end.
    panel->NextSlide();
    engine.Advance(200ms);
    EXPECT_LT(sound.Level(), 0.01);
}

TEST_F(MediaPanelTest, ASoundPlaysByItselfAndAgainFromItsButtonAndEndsWithThePanel)
{
    Add("flat-audio1.mp3", Files::ReadAll(ToneFile(0.6)));
    Show({Attached(SlideType::Audio, "1")});
    const auto button = The(".media-panel__audio-play-icon");
    EXPECT_TRUE(audio.IsPlaying());
    // An end raised with the fixture as its argument does not concern this slide, so the button
    // must stay out of reach while the sound plays.
    audio.OnPlaybackEnded.Raise(this);
    EXPECT_FALSE(button->IsPickable());

    engine.Advance(1s);
    EXPECT_FALSE(audio.IsPlaying());
    Click(".media-panel__audio-play-icon");
    EXPECT_TRUE(audio.IsPlaying());

    // The replay has just begun, so it is the panel's destruction that stops the shared
    // controller.
    panel.reset();
    EXPECT_FALSE(audio.IsPlaying());
}

TEST_F(MediaPanelTest, OnlyThePagesNearTheViewHoldAPicture)
{
    PdfPagesData document;
    for (int number = 1; number <= 6; ++number) {
        // Page 6 has no width and falls back to 780 / 0.7070707, about 1103 high. Page 5 has no
        // file and accounts for the single warning at the end.
        document.Pages.push_back({number, number == 6 ? 0 : 780, 400});
        if (number != 5)
            Add(fmt::format("pdf-image-{}.jpg", number), Image(8, 4, {255, 0, 0}));
    }
    Show({{.Type = SlideType::Pdf, .PdfPages = document}});
    const auto view = The<Toolkit::ScrollView>(".media-panel__slide-pdf");
    EXPECT_THAT(LoadedPages(), ElementsAre(1, 2));
    EXPECT_NEAR(All(".media-panel__pdf-page").back()->Height(), 780 / 0.7070707f, 4);

    for (int press = 0; press < 2; ++press) {
        Click("#media-scroll-down");
        engine.Advance(300ms);
    }
    // One press scrolls 0.8 of the 450 high view, 360, so two reach 720. Gaps aside, the view then
    // spans 720 to 1170: pages 2 and 3 cross it, page 4 starts just below at 1200, and page 1
    // ended well above at 400.
    EXPECT_NEAR(view->Offset(), 2 * 0.8f * 450, 4);
    EXPECT_THAT(LoadedPages(), ElementsAre(2, 3, 4));

    // More presses than the content needs, so the offset has to stop at its maximum, where page 6
    // alone fills the view.
    for (int press = 0; press < 8; ++press) {
        Click("#media-scroll-down");
        engine.Advance(300ms);
    }
    EXPECT_EQ(view->Offset(), view->MaxOffset());
    EXPECT_THAT(LoadedPages(), ElementsAre(6));
    EXPECT_THAT(log.Warnings(), ElementsAre(HasSubstr("Page image not found: ")));
}

using MediaPanelVRTest = HeadsetOverlayFixture;

TEST_F(MediaPanelVRTest, FadesInJustInsideTheSphereWhereTheUserFacesAndStaysThere)
{
    root.SetPosition(Head());
    // The root is turned away from the user's heading, so a panel placed by the root's rotation
    // would miss the expected spot.
    root.SetRotation(Engine::Euler(0, 40));
    TurnHead(90, -50);
    MediaPanelOverlay panel(root, 10, Toolkit::PanelSettings::World(62.75f), {});
    Watch(panel.OnClosed, "closed");
    panel.Show({Text("One"), Text("Two")});
    engine.Advance(100ms);
    EXPECT_THAT(The(".media-panel")->Resolved().Opacity, testing::AllOf(testing::Gt(0), testing::Lt(1)));

    TurnHead(0, 0, 500ms);
    // Straight along yaw 90, level despite the look down, and 0.3 inside the radius of 10. The
    // head has turned back since, and the panel has not followed.
    EXPECT_THAT(PlaceOf(".media-panel") - Head(), IsNear({9.7f, 0, 0}, 0.02f));
    EXPECT_EQ(The(".media-panel__card")->Layout().Size(), Vec2(450, 253));

    Click("#media-next");
    EXPECT_EQ(TextOf(".media-panel__slide-title"), "Two");
    Click("#media-close");
    // Calls after closing are harmless and leave the single "closed" note.
    panel.Close();
    panel.PreviousSlide();
    engine.Step();
    EXPECT_THAT(notes, ElementsAre("closed"));
    EXPECT_THAT(root.Children(), IsEmpty());
}

} // namespace
} // namespace ViviruZI::Player::MediaPanel
