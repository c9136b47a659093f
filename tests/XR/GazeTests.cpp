/*
 * Plays a viewer who clicks by looking: the simulated head is aimed at an element, time is
 * advanced and the clicks are counted. Most cases go through a helper that looks away first, since
 * a finished dwell does not start again while the gaze stays. Others cover which panel wins the
 * gaze, when the mode is on at all, and how the cursor and its ring are drawn.
 */
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Scene/Scene.h"
#include "Toolkit/Panels/Document.h"
#include "XR/Cursor/VRCursor.h"
#include "XR/Gaze/VRGazeManager.h"
#include "XR/Support/TestRig.h"

namespace ViviruZI::Testing {
namespace {

using namespace Engine;
using namespace Toolkit;
using namespace XR;
using namespace testing;

class GazeTest : public Test {
protected:
    GazeTest()
    {
        rig.ChooseGaze();
        LookAway();
    }

    void LookAway()
    {
        // So steep a look misses the panels, and the step lets the manager notice that the gaze
        // has left.
        rig.Simulator().Look(0, -80);
        rig.Step();
    }

    // Tells whether a fresh look of two seconds adds exactly one click; two clicks fail as well as
    // none. The count is taken by reference because it changes during the call.
    bool DwellClicks(const Ref<>& element, const int& count)
    {
        const int before = count;
        LookAway();
        rig.GazeAt(element);
        rig.Advance(2s);
        return count == before + 1;
    }

    static Node& Cursor() { return *Camera::Main()->GetNode().Find("VR Gaze Cursor (camera-locked)"); }
    static bool ShowsCursor() { return Cursor().Get<Document>()->Root()->Get("#gaze-dot")->IsDisplayed(); }

    // The order matters: the rig must exist before the panel and the panel before the button. The
    // counter comes first so that it outlives the buttons counting into it.
    int clicks = 0;
    TestRig rig;
    Ref<> root = rig.AddPanel();
    Ref<> button = AddCountingButton(root, {50, 50, 100, 60}, clicks);
};

TEST_F(GazeTest, ALookOfTwoSecondsClicksOnceAndAShorterOneNever)
{
    rig.GazeAt(button);
    rig.Advance(1900ms);
    LookAway();
    rig.Advance(1s);
    EXPECT_EQ(clicks, 0);

    // Several visits, because the rounding of the clock's readings differs with the time of the start.
    for (int visit = 1; visit <= 4; ++visit) {
        rig.GazeAt(button);
        // One frame of 20 ms short of the two seconds, so the next step has to bring the click.
        rig.Advance(1980ms);
        EXPECT_EQ(clicks, visit - 1);
        rig.Step();
        EXPECT_EQ(clicks, visit);
        // Long enough for two more dwells, yet the count stays: only looking away arms the button
        // again.
        rig.Advance(4140ms);
        EXPECT_EQ(clicks, visit);
        LookAway();
    }
}

TEST_F(GazeTest, TheDwellRunsOnAcrossAButtonsChildrenButNotAcrossALossOfFocus)
{
    const auto icon = Placed(button->Add(), {0, 0, 20, 20});
    rig.GazeAt(icon);
    // The gaze takes the icon out of picking, so that the button itself is hit and not its child.
    EXPECT_FALSE(icon->IsPickable());
    rig.Advance(1s);
    // A dwell that began anew here would be only about one second old at the check, so the click
    // proves that the time on the icon counted.
    rig.GazeAt(button);
    rig.Advance(980ms);
    EXPECT_EQ(clicks, 1);

    LookAway();
    rig.GazeAt(button);
    rig.Advance(1500ms);
    // The 1500 ms gathered so far are thrown away, along with the highlight and the cursor.
    rig.Runtime().SetFocused(false);
    rig.Step();
    EXPECT_FALSE(button->HasClass("gaze-hovered"));
    EXPECT_FALSE(ShowsCursor());
    rig.Runtime().SetFocused(true);
    // The first frame with focus only starts the dwell, so two seconds are one frame too few and
    // the next step clicks.
    rig.Advance(2s);
    EXPECT_EQ(clicks, 1);
    rig.Step();
    EXPECT_EQ(clicks, 2);
}

TEST_F(GazeTest, AHandlerMayThrowOrDestroyItsPanel)
{
    int calls = 0;
    const auto faulty = Placed(root->Add<Button>(""), {200, 200, 80, 80});
    // Counts before it throws. Three seconds of looking must give one call, so a failed click is
    // not tried again.
    faulty->OnClick([&] { ++calls, throw std::runtime_error("broken"); });
    rig.GazeAt(faulty);
    rig.Advance(3s);
    EXPECT_EQ(calls, 1);

    // Destroys the panel in the middle of its own click. The counting handler still runs, and the
    // panel must be gone from the cursor's list afterwards.
    button.As<Button>()->OnClick([&] { Document::Of(root)->GetNode().Destroy(); });
    EXPECT_TRUE(DwellClicks(button, clicks));
    rig.Advance(1s);
    EXPECT_THAT(VRCursor::Roots(), IsEmpty());
}

TEST_F(GazeTest, APanelThatWasSwitchedOffCountsAgainWhenItIsBack)
{
    rig.GazeAt(button);
    Node& panel = Document::Of(root)->GetNode();
    panel.SetActive(false);
    rig.Advance(3s);
    EXPECT_EQ(clicks, 0);
    panel.SetActive(true);
    // The panel has to be registered again and the dwell begin from zero; the three seconds spent
    // on the hidden panel do not count.
    EXPECT_TRUE(DwellClicks(button, clicks));
}

TEST_F(GazeTest, ButtonsHearOfTheGazeOnlyOutsideARun)
{
    std::vector<std::string> heard;
    button->On<PointerEnterEvent>([&] { heard.push_back("enter"); });
    button->On<PointerLeaveEvent>([&] { heard.push_back("leave"); });
    for (int visit = 0; visit < 2; ++visit) {
        rig.GazeAt(button);
        rig.Step();
        EXPECT_TRUE(button->HasClass("gaze-hovered"));
        LookAway();
        EXPECT_FALSE(button->HasClass("gaze-hovered"));
        // The Player scene stands for a run. From the second visit on the button still gets its
        // highlight class but no pointer events, so the list stays at one pair.
        if (visit == 0)
            Scene::Current().LoadAdditive("Player");
    }
    EXPECT_THAT(heard, ElementsAre("enter", "leave"));
}

TEST_F(GazeTest, ACardOpensOnlyThroughItsOverlaysButton)
{
    int opened = 0;
    const auto card = Placed(root->Add().WithClass("scenario-card"), {200, 200, 150, 150});
    card->On<ClickEvent>([&] { ++opened; });
    rig.GazeAt(card);
    // The overlay exists only once the card has been looked at, so it is fetched after the gaze
    // and laid out by hand.
    const auto overlay = Placed(card->Get(".gaze-card-overlay"), {0, 0, 150, 150});
    const auto cta = Placed(overlay->Get(".gaze-card-cta"), {0, 0, 40, 40});
    rig.Advance(3s);
    EXPECT_TRUE(card->HasClass("gaze-hovered"));
    // Three seconds on the card itself open nothing; the dwell only counts on the overlay's
    // button.
    EXPECT_EQ(opened, 0);

    rig.GazeAt(cta);
    rig.Advance(5s);
    EXPECT_EQ(opened, 1);

    LookAway();
    // The button stops reacting at once, while the overlay stays a little longer. Its reference
    // turns false when it is removed, between 140 and 200 ms of waiting.
    EXPECT_FALSE(cta->IsPickable());
    rig.Advance(140ms);
    EXPECT_TRUE(overlay);
    rig.Advance(60ms);
    EXPECT_FALSE(overlay);

    rig.GazeAt(card);
    LookAway();
    // The gaze returns before the old overlay is gone, and the card must not end up with two.
    rig.GazeAt(card);
    EXPECT_THAT(card->FindAll(".gaze-card-overlay"), SizeIs(1));
}

TEST_F(GazeTest, TheNearestContentWinsUnlessARegionIsTiltedOrAPanelModal)
{
    const auto nearer = rig.AddPanel(1.5f);
    // The nearer panel is still empty, so the gaze passes through it to the button behind.
    EXPECT_TRUE(DwellClicks(button, clicks));

    int covers = 0;
    AddCountingButton(nearer, {0, 0, 400, 400}, covers);
    EXPECT_TRUE(DwellClicks(button, covers));

    VRCursor::PushModal(nearer);
    // The modal pushed last wins. Popping it hands the gaze back to the nearer panel, which is
    // still modal.
    VRCursor::PushModal(root);
    EXPECT_TRUE(DwellClicks(button, clicks));
    VRCursor::PopModal(root);

    int answers = 0;
    const auto region =
        Placed(root->Add(), {200, 100, 200, 200}).WithStyle("rotate: y -35deg; transform-origin: 0 50%");
    const auto answer = AddCountingButton(region, {160, 0, 40, 40}, answers);
    VRCursor::AttachTiltedRegion(region);
    // The modal panel beats even the attached tilted region. Once it is popped, the region wins
    // although the covering button is nearer.
    EXPECT_TRUE(DwellClicks(answer, covers));
    VRCursor::PopModal(nearer);
    EXPECT_TRUE(DwellClicks(answer, answers));
}

TEST_F(GazeTest, VoiceControlSwitchesItOffAndTheFallbackForcesItOn)
{
    std::vector<bool> modes;
    const auto listening = VRGazeManager::ModeChanged.Subscribe([&](bool gaze) { modes.push_back(gaze); });
    rig.Rig().SetVoiceControl(true);
    EXPECT_FALSE(DwellClicks(button, clicks));
    EXPECT_FALSE(ShowsCursor());

    // Gaze is neither chosen nor allowed by voice control now, so the click shows that the
    // override beats both. The list of modes shows that only real changes are announced.
    rig.ChooseGaze(false);
    rig.Rig().SetGazeOverride(true);
    EXPECT_TRUE(DwellClicks(button, clicks));
    EXPECT_THAT(modes, ElementsAre(false, true));
}

TEST_F(GazeTest, TheCursorSettlesJustBeforeThePanelAtAConstantApparentSize)
{
    Node& panel = Document::Of(root)->GetNode();
    rig.Simulator().Look(0, 0);
    // The cursor stops 0.05 before the panel, measured to its centre: for the last place that is
    // sqrt(1.2² + 0.5²) - 0.05 = 1.25. A panel behind the viewer is ignored and the cursor rests
    // at 1.95. At 0.15 the result would be 0.1 and is raised to 0.2.
    for (const auto& [place, depth] : std::vector<std::pair<Vec3, float>>{{{0, 0, -3}, 1.95f},
                                                                          {{0, 0, 1}, 0.95f},
                                                                          {{0, 0, 0.15f}, 0.2f},
                                                                          {{0, 0, 5}, 4.95f},
                                                                          {{1.2f, 0, 0.5f}, 1.25f}}) {
        panel.SetLocalPosition(place + Vec3(0, SimulatedHeadset::EyeHeight, 0));
        rig.Advance(1s);
        EXPECT_THAT(Cursor().LocalPosition(), IsNear({0, 0, depth}));
        // The scale grows with the depth, which keeps the size in the view equal: 1.95 / 0.6 =
        // 3.25.
        EXPECT_NEAR(Cursor().LocalScale().x, depth / 0.6f, 1e-3);
    }
}

TEST_F(GazeTest, TheRingFillsClockwiseInThePressColour)
{
    // Hidden so that its colours do not mix into the pixels read below; it can still be looked at.
    button->Style().SetOpacity(0);
    rig.GazeAt(button);
    rig.Advance(900ms);
    const auto ring = Cursor().Get<Document>()->Root()->Get("#gaze-ring");
    // Enlarged about its middle, so that the stroke is several pixels wide on the small screen.
    ring->Style().SetScale(8);
    rig.Step();
    // Takes a point in the ring's own coordinates through the world to the screen and reads the
    // red there.
    const auto redAt = [&](Vec2 local) {
        const Vec2 pixel = *Camera::Main()->WorldToScreen(Document::Of(ring)->LocalToWorld(ring, local));
        return rig.PixelAt(static_cast<int>(pixel.x), static_cast<int>(pixel.y)).R;
    };
    // After 900 of 2000 ms the ring is about 45% full. Clockwise from the top, the right side is
    // passed at 25% and the left only at 75%, so red on the right alone proves the direction.
    EXPECT_GT(redAt({35, 21}), 200);
    EXPECT_LT(redAt({7, 21}), 20);
}

} // namespace
} // namespace ViviruZI::Testing
