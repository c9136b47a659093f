/*
 * Drives the look controller with posted pointer events and gyroscope reports, then reads the
 * result back from the main camera's node. The fixture starts a runtime, attaches the controller
 * to that camera and moves fingers one frame at a time. The expected angles rest on 0.12 degrees
 * per pixel, so 100 pixels turn the view by 12 degrees.
 */
#include "Player/Camera/PlayerCameraController.h"

#include "Engine/Device/Device.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Input/Input.h"
#include "Engine/Math/Scalars.h"
#include "Engine/Scene/Node.h"
#include "Engine/Support/TestRuntime.h"
#include "Toolkit/Panels/Document.h"
#include "Toolkit/Toolkit.h"

namespace ViviruZI::Testing {
namespace {

using namespace Engine;
using enum PointerPhase;

class PlayerCameraControllerTest : public testing::Test {
protected:
    void Finger(PointerPhase phase, Vec2 position, int id = 0)
    {
        // The step after each post gives every event a frame of its own, so speeds per frame are
        // predictable.
        Input::Current().Post(PointerEvent{phase, id, position});
        engine.Step();
    }

    /// Lands and leaves the threshold behind, so that every further pixel counts.
    void Grab()
    {
        Finger(Down, Hold + Vec2(50, 0));
        Finger(Move, Hold);
    }

    static float Yaw() { return WrapDegrees(EulerAngles(Camera::Main()->GetNode().Rotation()).y); }
    static float PitchUp() { return std::asin(Camera::Main()->GetNode().Forward().y) * RadiansToDegrees; }

    static constexpr Vec2 Hold{600, 400};
    TestRuntime engine;
    // Must stay below the runtime: members are built in order, and this initializer already needs
    // the main camera.
    Player::PlayerCameraController& look = Camera::Main()->GetNode().Add<Player::PlayerCameraController>();
};

TEST_F(PlayerCameraControllerTest, ThePictureFollowsAFingerThatHasLeftItsThreshold)
{
    Finger(Down, Hold);
    Finger(Move, Hold + Vec2(4, 0));
    Finger(Move, Hold + Vec2(9, 0));
    EXPECT_EQ(Yaw(), 0);
    Finger(Up, Hold + Vec2(9, 0));

    Grab();
    // The 50 pixels spent in Grab do not count: 100 to the left give 12 degrees and 50 of height
    // give 6.
    Finger(Move, Hold + Vec2(-100, 50));
    EXPECT_NEAR(Yaw(), 12, 0.01);
    EXPECT_NEAR(PitchUp(), 6, 0.01);
    Finger(Move, Hold + Vec2(-100, 5000));
    EXPECT_NEAR(PitchUp(), 89, 0.05);
}

TEST_F(PlayerCameraControllerTest, ASwipeCoastsToRestButAFingerThatStoppedDoesNot)
{
    Grab();
    Finger(Move, Hold - Vec2(50, 0));
    Finger(Up, Hold - Vec2(50, 0));
    // The coasting adds 6 + 4.8 + 3.84 and so on, which sums to 30 on top of the 6 dragged.
    engine.Advance(2s);
    // 6 degrees in the last frame, and a fifth less in each one after it.
    EXPECT_NEAR(Yaw(), 6 + 6 / 0.2, 0.1);

    look.ResetRotation();
    Grab();
    Finger(Move, Hold - Vec2(50, 0));
    engine.Advance(1s);
    Finger(Up, Hold - Vec2(50, 0));
    engine.Advance(1s);
    EXPECT_NEAR(Yaw(), 6, 0.01);
}

TEST_F(PlayerCameraControllerTest, AFingerThatLandsOnAPanelNeverTurnsTheView)
{
    const auto root = Node::Create("Panel").Add<Toolkit::Document>(Toolkit::PanelSettings::Screen()).Root();
    root->Add()->Style().SetSize(100, 100);
    engine.Step();
    // What counts is where the finger lands: this drag leaves the 100 pixel panel and still turns
    // nothing.
    engine.Drag({50, 50}, {500, 50});
    EXPECT_EQ(Yaw(), 0);
    engine.Drag({150, 50}, {500, 50});
    EXPECT_LT(Yaw(), -10);
}

TEST_F(PlayerCameraControllerTest, BoundsGiveALittleAndSpringBack)
{
    look.SetLookBounds(10, -5);
    Grab();
    // Unbounded, 550 pixels would give 66 degrees. The bound of 10 yields by less than 9, while a
    // negative pitch bound allows no movement at all.
    Finger(Move, Hold + Vec2(-550, 200));
    EXPECT_THAT(Yaw(), testing::AllOf(testing::Gt(18), testing::Lt(19)));
    EXPECT_EQ(PitchUp(), 0);

    Finger(Up, Hold + Vec2(-550, 200));
    engine.Advance(2s);
    EXPECT_NEAR(Yaw(), 10, 1e-3);
}

TEST_F(PlayerCameraControllerTest, APinchZoomsInStepsAndLeavesTheViewAlone)
{
    std::vector<bool> zooms;
    const auto watching = look.OnPinchZoom.Subscribe([&](bool in) { zooms.push_back(in); });
    Finger(Down, {100, 300});
    Finger(Down, {200, 300}, 1);
    for (const float distance : {129.0f, 131.0f, 165.0f, 172.0f, 119.0f})
        Finger(Move, {100 + distance, 300}, 1);
    Finger(Up, {219, 300}, 1);
    // The finger left over from the pinch travels 300 pixels and must not start a turn.
    for (const float x : {200.0f, 300.0f, 400.0f})
        Finger(Move, {x, 300});

    EXPECT_THAT(zooms, testing::ElementsAre(true, true, false));
    EXPECT_EQ(Yaw(), 0);
}

TEST_F(PlayerCameraControllerTest, TheGyroscopeTurnsTheViewUnlessItIsOffOrOnlyDrifts)
{
    // The first component, about 0.3 degrees per second, is small enough to be ignored as drift.
    Vec3 rate{0.005f, -10 * DegreesToRadians, 0};
    const auto turning = engine.Runtime().OnFrameStart.Subscribe([&] { Device::Current().Gyroscope()->Report(rate); });
    engine.Advance(1s);
    EXPECT_NEAR(Yaw(), 10, 0.25);
    EXPECT_EQ(PitchUp(), 0);

    look.ResetRotation();
    look.SetGyroEnabled(false);
    engine.Advance(1s);
    EXPECT_EQ(Yaw(), 0);
}

TEST_F(PlayerCameraControllerTest, AZoomEasesOutAndIsNeverLeftHalfWay)
{
    engine.Step();
    look.AnimateFov(40, 0.4f);
    // Half the time leaves an eighth of the way under a cubic ease-out: 40 + 20 * 0.125 = 42.5.
    engine.Advance(200ms);
    EXPECT_NEAR(Camera::Main()->FieldOfView(), 42.5, 0.01);
    look.SetEnabled(false);
    EXPECT_EQ(Camera::Main()->FieldOfView(), 40);
    EXPECT_EQ(look.BaseFieldOfView(), 60);
}

} // namespace
} // namespace ViviruZI::Testing
