/*
 * Presses buttons on three headset overlays through the full rig, each test running once by gaze
 * and once by controller. Select hides the difference, so the test bodies are the same for both,
 * and the counters show that one selection has exactly one effect.
 */
#include "Player/Overlays/Controls/PlayerOverlayVR.h"
#include "Player/Overlays/MediaPanel/MediaPanelOverlay.h"
#include "Player/Overlays/Score/ScorePanelVR.h"
#include "Toolkit/Panels/Document.h"
#include "XR/Support/TestRig.h"

namespace ViviruZI::Player {
namespace {

using namespace Testing;

/// The overlays under the whole rig, with the gaze or with a controller.
class HeadsetInputTest : public testing::TestWithParam<bool> {
protected:
    HeadsetInputTest()
    {
        rig.ChooseGaze(GetParam());
        rig.Advance(100ms);
        root.SetPosition({0, Engine::SimulatedHeadset::EyeHeight, 0});
    }

    void Select(std::string_view selector)
    {
        // Gives an overlay time to appear before its button is searched for; the look-down menu
        // opens only after the head has turned.
        rig.Advance(500ms);
        Toolkit::Ref<> button;
        for (auto* document : Toolkit::Document::All())
            button = button ? button : document->Root()->Find(selector);
        // A failed assertion leaves Select only; the calling test carries on.
        ASSERT_TRUE(button) << selector;

        if (!GetParam())
            return rig.Click(button);
        rig.GazeAt(button);
        // Long enough for the gaze to press, and to show up a gaze that would press again while it
        // rests there.
        rig.Advance(3s);
    }

    TestRig rig;
    Engine::Node& root = Engine::Node::Create("Root");
    int count = 0;
};

TEST_P(HeadsetInputTest, TheLookDownMenuTogglesOnce)
{
    auto& menu = root.Add<PlayerOverlayVR>();
    menu.Init({.Haptics = rig.Haptics()});
    const auto muting = menu.OnToggleMute.Subscribe([this](bool) { ++count; });
    rig.Simulator().Look(0, -50);
    Select("#control-mute");
    EXPECT_EQ(count, 1);
}

TEST_P(HeadsetInputTest, TheMediaPanelTurnsOneSlideAndCloses)
{
    auto panel = std::make_unique<MediaPanel::MediaPanelOverlay>(root, 5, Toolkit::PanelSettings::World(125),
                                                                 MediaPanel::SlideContext{});
    const auto changing = panel->OnSlideChanged.Subscribe([this] { ++count; });
    const auto closing = panel->OnClosed.Subscribe([&] { panel.reset(); });
    // With three slides, a second press of the next button would still have a slide to turn to and
    // would raise count to 2.
    panel->Show(std::vector<PlaybackSlide>(3));
    Select("#media-next");
    Select("#media-close");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(panel, nullptr);
}

TEST_P(HeadsetInputTest, TheScoreCardsButtonWorksOnlyWhileNoQuestionCoversIt)
{
    // A result beside the buttons, so that the question's own buttons lie away from the card's.
    ScorePanelVR card({.Stars = 3, .Completed = true, .ButtonClose = "Close"}, rig.Haptics(), nullptr);
    const auto closing = card.OnClose.Subscribe([this] { ++count; });
    card.ShowConfirm({.OnCancel = [&] { card.HideConfirm(); }});
    // The question lies on top here, so the selection must not reach the card's button until the
    // quiet button has run HideConfirm.
    Select("#score-close");
    Select(".score-panel__confirm-btn--quiet");
    EXPECT_EQ(count, 0);
    Select("#score-close");
    EXPECT_EQ(count, 1);
}

INSTANTIATE_TEST_SUITE_P(Inputs, HeadsetInputTest, testing::Bool(),
                         [](const auto& input) { return input.param ? "Gaze" : "Controller"; });

} // namespace
} // namespace ViviruZI::Player
