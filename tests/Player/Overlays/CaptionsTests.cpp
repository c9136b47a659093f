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

TEST_F(CaptionsTest, ACueShowsUntilItEndsOrSubtitlesAreSwitchedOff)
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
    subtitles.SetText("Two");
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
