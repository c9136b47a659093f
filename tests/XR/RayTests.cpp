/*
 * Drives the controller ray across world panels and checks hovering, clicking, dragging,
 * scrolling, the cursor's dot and haptics. The fixture puts a counting button on one panel; a test
 * aims the ray, moves the trigger and compares the count and the place of the dot. Aiming and
 * trigger helpers each run a frame, so a press and its release fall into different frames. Several
 * tests take the ray away in mid-press, by focus, voice control, gaze or the other hand, and check
 * what is left behind.
 */
#include "Core/Support/LogCapture.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "Toolkit/Panels/Document.h"
#include "XR/Cursor/VRCursor.h"
#include "XR/Cursor/VRCursorManager.h"
#include "XR/Rays/RayInteractor.h"
#include "XR/Support/TestRig.h"

namespace ViviruZI::Testing {
namespace {

using namespace Engine;
using namespace Toolkit;
using namespace XR;
using namespace testing;

class RayTest : public Test {
protected:
    /// Where the dot shows in its host's pixels, if it does.
    static std::optional<Vec3> DotOn(const Ref<>& host)
    {
        // A panel's search also finds the dots of hosts nested in it, such as a tilted region. The
        // dot sits two levels below its own host, which is what the second condition checks.
        for (const auto& dot : host->FindAll("#vr-cursor"))
            if (dot->IsDisplayed() && dot->Parent()->Parent() == host)
                return Vec3(dot->LocalTo(host, dot->Layout().Size() / 2.0f), 0);
        return std::nullopt;
    }

    // Allows for a little more than half a pixel, as the dot's place may be rounded.
    static auto IsAt(float x, float y) { return Optional(IsNear({x, y, 0}, 0.6f)); }

    // The order of these members matters: the button keeps a reference to the count and needs the
    // root, which needs the rig.
    int clicks = 0;
    TestRig rig;
    Ref<> root = rig.AddPanel();
    Ref<> button = AddCountingButton(root, {50, 50, 100, 60}, clicks);
};

TEST_F(RayTest, ItHoversPressesAndClicksOnReleaseWithItsDotAtThePoint)
{
    int hovers = 0;
    button->On<PointerEnterEvent>([&] { ++hovers; });
    rig.PointAt(button);
    EXPECT_EQ(hovers, 1);
    // The middle of the button: 50 + 100 / 2 and 50 + 60 / 2.
    EXPECT_THAT(DotOn(root), IsAt(100, 80));
    EXPECT_EQ(root->Get("#vr-cursor")->Width(), 5);

    rig.SetTrigger(true);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(root->Get("#vr-cursor")->Resolved().BackgroundColor, VRCursor::PressColor());
    rig.SetTrigger(false);
    EXPECT_EQ(clicks, 1);

    rig.SetTrigger(true);
    // The press began on the button but ends over empty panel, so it does not count, and with
    // nothing under the ray the dot is gone too.
    rig.PointAt(root, Vec2(300, 300));
    rig.SetTrigger(false);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(DotOn(root), std::nullopt);
}

TEST_F(RayTest, APressThatIsInterruptedDoesNotClick)
{
    // Each entry takes the ray away when given true and gives it back when given false, so that
    // one loop can run them all.
    const std::function<void(bool)> interruptions[] = {
        [&](bool on) { rig.Simulator().SetControllersOn(!on); },
        [&](bool on) { rig.Runtime().SetFocused(!on); },
        [&](bool on) { rig.Rig().SetVoiceControl(on); },
        [&](bool on) { rig.ChooseGaze(on); },
    };
    for (const auto& interrupt : interruptions) {
        rig.PointAt(button);
        rig.SetTrigger(true);
        interrupt(true);
        rig.Step();
        interrupt(false);
        // The trigger has been held all along. These frames would let a ray that has just come
        // back mistake it for a new press or go on with the old one.
        rig.StepFrames(2);
        rig.SetTrigger(false);
        EXPECT_EQ(clicks, 0);
    }
    // An ordinary click still works after the four interruptions, so none of them left the ray
    // stuck.
    rig.Click(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(RayTest, ItDragsAndClicksOnFlatPanelsAndTiltedRegions)
{
    const auto region =
        Placed(root->Add(), {200, 100, 200, 200}).WithStyle("rotate: y -35deg; transform-origin: 0 50%");
    // Makes the region a cursor host of its own, so its dot is placed in its tilted plane and not
    // in the panel's.
    VRCursor::AttachTiltedRegion(region);
    for (const auto& host : {root, region}) {
        const auto handle = Placed(host->Add(), {10, 150, 180, 40});
        Vec2 dragged{0};
        // Without the capture the moves would stop as soon as the ray leaves the handle, and the
        // point below lies 30 pixels above it.
        handle->On<PointerDownEvent>([handle](PointerDownEvent& event) { handle->CapturePointer(event.PointerId); });
        const auto moves =
            handle->Listen<PointerMoveEvent>([&](PointerMoveEvent& event) { dragged = event.LocalPosition(); });
        rig.PointAt(handle);
        rig.SetTrigger(true);
        rig.PointAt(handle, Vec2(170, -30));
        EXPECT_THAT(Vec3(dragged, 0), IsNear({170, -30, 0}, 0.1f));
        rig.SetTrigger(false);
    }

    rig.Click(AddCountingButton(region, {160, 0, 40, 40}, clicks));
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(DotOn(region), IsAt(180, 20));
    EXPECT_EQ(DotOn(root), std::nullopt);
}

TEST_F(RayTest, TheThumbstickScrollsThePanelUnderTheRay)
{
    const auto screen = Placed(root->Add(), {200, 0, 200, 400});
    VRCursor::Attach(screen);
    const auto view = Placed(screen->Add<ScrollView>(), {0, 0, 200, 400});
    view->Add().WithStyle("height: 5000px; flex-shrink: 0");
    rig.PointAt(view);
    // A push of 0.15 does nothing, and beyond it the speed grows evenly to 800 pixels a second at
    // full push. So 0.575 gives (0.575 - 0.15) / 0.85 = half speed, and one second takes the
    // offset from 800 back to 400.
    for (const auto& [push, offset] : {std::pair(-0.15f, 0), {-1, 800}, {0.575f, 400}}) {
        rig.Simulator().SetThumbstick({0, push});
        rig.Advance(1s);
        EXPECT_NEAR(view->Offset(), offset, 1) << push;
    }
    // The stick is still pushed, so the unchanged offset shows that scrolling needs a panel under
    // the ray.
    rig.Simulator().AimAt(std::nullopt);
    rig.Advance(1s);
    EXPECT_NEAR(view->Offset(), 400, 1);
}

TEST_F(RayTest, AnEmptyNearerPanelLetsTheCursorAndExactlyOneClickThrough)
{
    const auto overlay = rig.AddPanel(1.5f, 10);
    rig.PointAt(button);
    EXPECT_THAT(DotOn(root), IsAt(100, 80));
    rig.SetTrigger(true);
    // Through the empty panel the click comes with the press already, not with the release. The
    // wait and release below must not add a second one.
    EXPECT_EQ(clicks, 1);
    rig.Advance(200ms);
    rig.SetTrigger(false);
    EXPECT_EQ(clicks, 1);

    // Once an element fills the nearer panel it takes the ray, the dot and the click away from the
    // button behind.
    Placed(overlay->Add(), {0, 0, 400, 400});
    rig.Click(button);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(DotOn(overlay));
    EXPECT_FALSE(DotOn(root));
}

TEST_F(RayTest, TheCursorMarksCardsCanBePinnedAndGoesWithTheControllers)
{
    const auto card = Placed(root->Add().WithClass("course-card"), {200, 200, 100, 100});
    // The ray hits a child, yet the mark goes to the card around it.
    rig.PointAt(Placed(card->Add(), {0, 0, 40, 40}));
    EXPECT_TRUE(card->HasClass("controller-hovered"));
    EXPECT_EQ(VRCursorManager::TryGetActiveInteractorTransform(root), &rig.RayOf().GetNode());

    // The lock pins only the dot. The position that is reported still follows the ray, to 200 +
    // 100 / 2 = 250.
    VRCursorManager::LockCursor(root, {10, 20});
    rig.PointAt(card);
    EXPECT_THAT(DotOn(root), IsAt(10, 20));
    EXPECT_NEAR(VRCursorManager::TryGetCursorPos(root).value().x, 250, 0.1);
    VRCursorManager::UnlockCursor(root);
    rig.Step();
    EXPECT_THAT(DotOn(root), IsAt(250, 250));

    rig.ChooseGaze();
    EXPECT_FALSE(card->HasClass("controller-hovered"));
    EXPECT_FALSE(DotOn(root));
    EXPECT_FALSE(VRCursorManager::TryGetCursorPos(root));
}

TEST_F(RayTest, StuckCapturesAreReleased)
{
    const LogCapture log;
    const auto view = root->Add<ScrollView>();
    // Neither capture belongs to a press in progress. The scroll view loses its own within a
    // frame, while the button keeps its own until the app comes back to the foreground.
    view->CapturePointer(1);
    button.WithName("go")->CapturePointer(2);
    rig.Step();
    EXPECT_FALSE(view->HasPointerCapture(1));
    EXPECT_TRUE(button->HasPointerCapture(2));

    rig.Runtime().SetInForeground(false);
    rig.Runtime().SetInForeground(true);
    rig.Step();
    EXPECT_FALSE(button->HasPointerCapture(2));
    EXPECT_TRUE(log.Contains("[VRCursor] after wake: released pointer 2 held by 'go' (Button)"));
}

TEST_F(RayTest, TheOtherTriggerTakesTheRayAndTheHapticsWithoutClicking)
{
    std::vector<Hand> pulses;
    const auto feeling = rig.Simulator().OnVibrated.Subscribe([&](Hand hand, float, float) { pulses.push_back(hand); });
    rig.Haptics()->PlayHover();
    rig.Simulator().SetPointingHand(Hand::Left);
    rig.PointAt(button);
    // The first pull with the left hand only moves the ray over, so the count stays at 0 until the
    // next full click.
    rig.SetTrigger(true);
    rig.Step();
    rig.SetTrigger(false);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(rig.RayOf(Hand::Right).IsPointing());
    rig.Click(button);
    EXPECT_EQ(clicks, 1);
    rig.Haptics()->PlayError();

    rig.ChooseGaze();
    rig.Haptics()->PlayError();
    // The hover was felt in the right hand and the first error in the left. The second error came
    // after gaze was chosen and added no pulse.
    EXPECT_THAT(pulses, ElementsAre(Hand::Right, Hand::Left));
    EXPECT_FALSE(rig.RayOf(Hand::Left).IsPointing());
    EXPECT_FALSE(rig.Rig().ControllerVisual(Hand::Left)->IsActiveSelf());

    rig.ChooseGaze(false);
    EXPECT_TRUE(rig.RayOf(Hand::Left).IsPointing());
    EXPECT_TRUE(rig.Rig().ControllerVisual(Hand::Left)->IsActiveSelf());
}

TEST_F(RayTest, ABareHandClicksByPinchingAndIsHiddenOverPassthrough)
{
    rig.Simulator().SetControllersOn(false);
    rig.Simulator().SetHandsRaised(true);
    // There is no controller now, so the simulated trigger acts as the pinch of the raised hand.
    rig.Click(button);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(DotOn(root));

    const auto* model = rig.Rig().BareHand(Hand::Right)->GetInChildren<MeshRenderer>();
    EXPECT_TRUE(model->IsActiveAndEnabled());
    rig.Rig().ApplyPassthroughVisuals(true);
    EXPECT_FALSE(model->IsActiveAndEnabled());
}

TEST_F(RayTest, ASidewaysPushTurnsTheRigOnceAndTheRayStillClicks)
{
    // A turn needs a push beyond 0.7, and the next one needs the stick to have come back below 0.3
    // first. That is why -1 right after 0.3 changes nothing, while after 0.29 it turns back from
    // 45 to 0.
    for (const auto& [push, yaw] :
         {std::pair(0.7f, 0), {0.71f, 45}, {1, 45}, {0.3f, 45}, {-1, 45}, {0.29f, 45}, {-1, 0}, {0, 0}, {-1, -45}}) {
        rig.Simulator().SetThumbstick({push, 0});
        // The second frame would show a turn that repeats while the stick is held.
        rig.StepFrames(2);
        EXPECT_NEAR(EulerAngles(rig.Rig().GetNode().Rotation()).y, yaw, 0.01) << push;
    }
    rig.Click(button);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace ViviruZI::Testing
