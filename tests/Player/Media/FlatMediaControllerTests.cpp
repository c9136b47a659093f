/*
 * Checks video playing inside a panel element, the audio waveform and the trimming of padded
 * thumbnails. The video tests hand the controller a box with an overlay, a progress fill and a
 * green thumbnail, then compare pixels and element state during and after play. Requests to duck
 * the background sound are recorded in order, so a missing or repeated one shows up.
 */
#include "Player/Media/Lanes/FlatMediaController.h"

#include "Engine/Graphics/Gl/Texture.h"
#include "Player/Media/Lanes/AudioWaveform.h"
#include "Player/Media/Lanes/FlatMediaLetterbox.h"
#include "Player/Media/SceneMediaFixture.h"
#include "Toolkit/Panels/Document.h"

namespace ViviruZI::Player {
namespace {

using namespace Testing;
using Engine::Image;
using Engine::PixelSize;
using testing::ElementsAre;
using testing::IsEmpty;
using Toolkit::Ref;

class ElementMediaTest : public SceneMediaFixture {
protected:
    ElementMediaTest()
    {
        lane.DuckBackgroundAudio = [this](bool ducked) { ducking.push_back(ducked); };
    }

    void Play(const std::filesystem::path& file, int volume)
    {
        lane.PlayVideo(file, volume, box, overlay, thumbnail, fill);
    }

    // The panel's reference size equals the test screen, so style lengths and captured pixels
    // agree.
    Ref<> screen = root.Add<Toolkit::Document>(Toolkit::PanelSettings::ScaledScreen({320, 180}, 0)).Root();
    Ref<> box = screen->Add().WithStyle("width: 100px; height: 100px");
    Ref<> overlay = box->Add();
    Ref<> fill = box->Add();
    std::shared_ptr<Engine::Texture> thumbnail = Engine::Texture::FromImage(Image(8, 4, {0, 255, 0}));
    std::vector<bool> ducking;
    // Declared last and so destroyed first, while the elements and the list its callback writes to
    // still exist.
    FlatMediaController lane;
};

TEST_F(ElementMediaTest, AVideoPlaysInsideItsElementAndLeavesItsThumbnail)
{
    // Stopping with nothing playing must not send a duck request.
    lane.StopCurrentVideo();
    EXPECT_THAT(ducking, IsEmpty());

    Play(QuadrantsClip(), 80);
    engine.Advance(520ms);
    // The 2:1 clip fills 100 by 50 of the square box, rows 25 to 75, so row 20 is in the black
    // bar. About half of the one second has played, hence a fill near 50.
    const Image playing = engine.Capture();
    EXPECT_THAT(playing.At(10, 20), Black);
    EXPECT_THAT(playing.At(10, 30), Red);
    EXPECT_THAT(playing.At(90, 70), White);
    EXPECT_FALSE(overlay->IsPickable());
    EXPECT_NEAR(fill->Width(), 50, 2);
    EXPECT_THAT(ducking, ElementsAre(true));

    engine.Advance(600ms);
    // This point was in the black bar during play; green shows that the thumbnail covers the whole
    // box.
    EXPECT_THAT(engine.PixelAt(10, 10), Green);
    EXPECT_TRUE(overlay->IsPickable());
    EXPECT_EQ(fill->Width(), 0);
    EXPECT_THAT(ducking, ElementsAre(true, false));
}

TEST_F(ElementMediaTest, ThePictureIsLiveAndAFileThatFailsPutsTheElementBack)
{
    Play(NumberedClip(2, Tone), 0);
    engine.Step();
    EXPECT_THAT(engine.PixelAt(6, 50), IsColor(0, 0, 0, 8));
    engine.Advance(40ms);
    EXPECT_THAT(engine.PixelAt(6, 50), IsColor(255, 255, 255, 8));

    Play(folder / "missing.mp4", 0);
    engine.Step();
    EXPECT_THAT(engine.PixelAt(10, 10), Green);
    // Both videos have volume 0, so the background is not ducked; an empty list passes too.
    EXPECT_THAT(ducking, testing::Each(false));
    EXPECT_TRUE(log.Contains("[FlatMediaController] Video error: LoadFailed for "));
}

TEST_F(ElementMediaTest, TheSoundObeysMuteAndEndsWithTheElement)
{
    SoundRecorder sound;
    lane.SetMuted(true);
    Play(ColorClip("red", 3, Tone), 50);
    engine.Advance(200ms);
    EXPECT_EQ(sound.Level(), 0);
    lane.SetMuted(false);
    engine.Advance(200ms);
    // Volume is a percentage here: 50 halves the tone's level of 0.5.
    EXPECT_NEAR(sound.Level(), 0.25, 0.02);

    // Nothing stops the video explicitly, so losing its element has to silence it and release the
    // ducking.
    box->Destroy();
    engine.Advance(200ms);
    EXPECT_EQ(sound.Level(), 0);
    EXPECT_THAT(ducking, ElementsAre(true, false));
}

TEST_F(ElementMediaTest, AWaveformShowsTheLoudestPeakOfEachBarAndColoursWhatWasPlayed)
{
    std::vector<float> peaks(100);
    peaks[9] = 0.5f;
    peaks[25] = 3;
    AudioWaveform waveform(peaks, {1, 0, 0}, 70, 100);
    box->Add(waveform.Root());
    // Set before the rebuild, so the new bars must take over the progress.
    waveform.SetProgress(0.25f);
    waveform.Rebuild(70);
    engine.Step();

    const auto bars = waveform.MeasuredElement()->Children();
    ASSERT_EQ(bars.size(), 10u);
    // Ten peaks share a bar: peak 9 is the last of bar 0 and gives 50, silent bar 1 keeps a
    // minimum of 4, and the 3 in bar 2 is cut to the full height of 100.
    EXPECT_THAT((std::array{bars[0]->Height(), bars[1]->Height(), bars[2]->Height()}), ElementsAre(50, 4, 100));
    const auto colorOf = [&](const Ref<>& bar) {
        return engine.PixelAt(static_cast<int>(bar->PanelBounds().X) + 2, 50);
    };
    EXPECT_THAT(colorOf(bars[1]), IsColor(255, 0, 0, 20));
    // Bar 2 covers 0.2 to 0.3 of the sound, so at 0.25 it is only partly played and keeps the
    // unplayed colour.
    EXPECT_THAT(colorOf(bars[2]), IsColor(184, 189, 199));

    // At 7 units a bar there would be room for 285, but there are no more bars than peaks.
    waveform.Rebuild(2000);
    EXPECT_EQ(waveform.MeasuredElement()->ChildCount(), 100u);
}

TEST(FlatMediaLetterboxTest, KeepsTheCentredBlockOfTheTrueShape)
{
    Image padded(1000, 1000);
    // For 16:9 the kept height is 1000 * 9 / 16 = 562, cut from row (1000 - 562) / 2 = 219, so
    // this pixel becomes the top left one.
    padded.At(0, 219) = {1, 2, 3};
    const Image wide = FlatMediaLetterbox::Trim(padded, 16, 9);
    EXPECT_EQ(wide.Size(), PixelSize(1000, 562));
    EXPECT_THAT(wide.At(0, 0), IsColor(1, 2, 3, 0));

    EXPECT_EQ(FlatMediaLetterbox::Trim(padded, 1, 2).Size(), PixelSize(500, 1000));
    // A shape within about half a percent of the padded one is left alone, as is one with a zero
    // side.
    EXPECT_EQ(FlatMediaLetterbox::Trim(padded, 1005, 1000).Size(), padded.Size());
    EXPECT_EQ(FlatMediaLetterbox::Trim(padded, 0, 9).Size(), padded.Size());
}

} // namespace
} // namespace ViviruZI::Player
