#include "Player/Overlays/Captions/SubtitleOverlay2D.h"
#include "Player/Overlays/Captions/SubtitleOverlayVR.h"
#include "Player/Overlays/Captions/TimerBar2D.h"
#include "Player/Overlays/Captions/TimerBarVR.h"
#include "Player/Overlays/OverlayFixture.h"

namespace ViviruZI::Player {
namespace {

using namespace Testing;
using CaptionsTest = OverlayFixture;
using HeadsetCaptionsTest = HeadsetOverlayFixture;

constexpr auto Pill = ".subtitle-overlay__pill";

TEST_F(CaptionsTest, ACueShowsUntilItEndsOrSubtitlesAreSwitchedOffAndAgainWhenSwitchedOnMidCue)
{
    SubtitleOverlay2D subtitles(true);
    EXPECT_FALSE(IsShown(Pill));

    subtitles.SetText("Mind the <font color=\"#ff0000\">gap</font>");
    EXPECT_TRUE(IsShown(Pill));
    EXPECT_EQ(TextOf(".subtitle-overlay__text"), "Mind the gap");
    subtitles.SetText("");
    EXPECT_FALSE(IsShown(Pill));

    subtitles.SetText("One");
    subtitles.SetEnabled(false);
    EXPECT_FALSE(IsShown(Pill));
    // Switched on in the middle of a cue, the cue being spoken shows at once; between cues nothing does.
    subtitles.SetText("Two");
    subtitles.SetEnabled(true);
    EXPECT_TRUE(IsShown(Pill));
    EXPECT_EQ(TextOf(".subtitle-overlay__text"), "Two");
    subtitles.SetEnabled(false);
    subtitles.SetText("");
    subtitles.SetEnabled(true);
    EXPECT_FALSE(IsShown(Pill));
}

TEST_F(CaptionsTest, SubtitlesMakeRoomForTheControlBarAndTheTimer)
{
    SubtitleOverlay2D subtitles(true);
    subtitles.SetText("Text");
    const auto gapBelow = [&] {
        engine.Advance(300ms);
        return 540 - The(Pill)->Layout().Y - The(Pill)->Height();
    };

    subtitles.SetTimerVisible(true);
    EXPECT_NEAR(gapBelow(), 88, 2);
    subtitles.SetMenuOpen(false);
    EXPECT_NEAR(gapBelow(), 72, 2);
    subtitles.SetTimerVisible(false);
    EXPECT_NEAR(gapBelow(), 44, 2);
}

TEST_F(CaptionsTest, TheTimerBarShowsWhatRemains)
{
    TimerBar2D timer(Engine::Colors::White);
    EXPECT_FALSE(IsShown(".timer-bar"));
    for (const auto [ratio, width] : {std::pair(0.25f, 50), {1.5f, 200}, {-0.2f, 0}}) {
        timer.SetProgress(ratio);
        engine.Step();
        EXPECT_NEAR(The(".timer-bar__fill")->Width(), width, 3) << ratio;
    }
    timer.Hide();
    EXPECT_FALSE(IsShown(".timer-bar"));
}

/// How far the bright ink leans, in pixels to the right for each pixel up: 0 for upright strokes, about 0.2 for
/// italics.
float LeanOfInk(const Engine::Image& picture)
{
    std::vector<std::pair<float, float>> rows;
    for (int y = 0; y < picture.Height(); ++y) {
        float sum = 0, count = 0;
        for (int x = 0; x < picture.Width(); ++x) {
            if (const auto& pixel = picture.At(x, y); pixel.R > 160 && pixel.G > 160 && pixel.B > 160)
                sum += static_cast<float>(x), ++count;
        }
        if (count > 0)
            rows.emplace_back(static_cast<float>(y), sum / count);
    }
    EXPECT_GE(rows.size(), 8u) << "the caption has hardly any ink";
    float meanY = 0, meanX = 0;
    for (const auto& [y, x] : rows)
        meanY += y / static_cast<float>(rows.size()), meanX += x / static_cast<float>(rows.size());
    float covariance = 0, variance = 0;
    for (const auto& [y, x] : rows)
        covariance += (y - meanY) * (x - meanX), variance += (y - meanY) * (y - meanY);
    // Rows count downwards; a stroke that leans right goes left as y grows.
    return variance > 0 ? -covariance / variance : 0;
}

/// The lean of upright and of italic words in a caption, drawn on a screen large enough to see a stroke lean.
std::pair<float, float> CaptionLeans(Engine::DeviceType device)
{
    TestRuntime engine(device, Engine::PixelSize(1280, 800));
    engine.Step();
    const std::unique_ptr<SubtitleOverlay> subtitles =
        Engine::IsHeadset(device) ? std::unique_ptr<SubtitleOverlay>(std::make_unique<SubtitleOverlayVR>(true))
                                  : std::make_unique<SubtitleOverlay2D>(true);
    // Centred, so the upright words stand left of the middle and the italic ones right of it.
    subtitles->SetText("lllll <i>lllll</i>");
    engine.Advance(300ms);
    const Engine::Image picture = engine.Capture();
    const int half = picture.Width() / 2;
    return {LeanOfInk(picture.Cropped(0, 0, half, picture.Height())),
            LeanOfInk(picture.Cropped(half, 0, half, picture.Height()))};
}

TEST(CaptionPixelsTest, AHeadsetDrawsACaptionAsUprightAsATablet)
{
    const auto [tabletUpright, tabletItalic] = CaptionLeans(Engine::DeviceType::AndroidTablet);
    const auto [headsetUpright, headsetItalic] = CaptionLeans(Engine::DeviceType::MetaQuest);
    EXPECT_NEAR(tabletUpright, 0, 0.04f);
    EXPECT_NEAR(headsetUpright, tabletUpright, 0.04f);
    // The measure sees a slant where there is one.
    EXPECT_GT(tabletItalic, 0.1f);
    EXPECT_NEAR(headsetItalic, tabletItalic, 0.06f);
}

TEST_F(HeadsetCaptionsTest, CaptionsTrailTheHeadBelowTheLineOfSight)
{
    const auto below = [](float pitch, float yaw) {
        return Head() + Engine::Euler(pitch, yaw) * Engine::Axis::Forward * 1.2f;
    };
    SubtitleOverlayVR subtitles(true);
    TimerBarVR timer(Engine::Colors::White);
    subtitles.SetText("Text");
    timer.SetProgress(1);
    engine.Step();
    EXPECT_THAT(PlaceOf(Pill), IsNear(below(22, 0), 0.01f));
    EXPECT_THAT(PlaceOf(".timer-bar"), IsNear(below(15, 0), 0.01f));
    EXPECT_FALSE(Toolkit::PickAcrossDocuments(Toolkit::PointerAim::Along({Head(), PlaceOf(Pill) - Head()})));

    TurnHead(90, 0);
    subtitles.UpdateFollow(0.05f);
    subtitles.UpdateFollow(0.07f);
    EXPECT_THAT(PlaceOf(Pill), IsNear((below(22, 0) + below(22, 90)) / 2.0f, 0.01f));
}

} // namespace
} // namespace ViviruZI::Player
