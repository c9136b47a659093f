/*
 * Tests how a held object follows the hand. One test goes through the whole input path with a
 * simulated pinch, and the other calls a transformer directly with target poses. Both measure from
 * the viewer's head, around which the transformers work.
 */
#include "XR/Grab/GrabInteractable.h"
#include "XR/Grab/GrabTransformers.h"
#include "XR/Support/TestRig.h"

namespace ViviruZI::Testing {
namespace {

using namespace Engine;
using namespace Toolkit;
using namespace XR;
using namespace testing;

const Vec3 Head{0, SimulatedHeadset::EyeHeight, 0};

TEST(Grab, APinchCarriesAnObjectRoundTheHeadAndTurnsItToTheViewer)
{
    TestRig rig;
    Node& object = Node::Create("Object");
    object.SetLocalPosition(Head + Vec3(0, 0, 2));
    const auto& grabbed = object.Add<FacePlayerGrabInteractable>();
    object.Add<SphericalGrabTransformer>();
    rig.Simulator().SetControllersOn(false);
    rig.Simulator().SetHandsRaised(true);
    // The ray has to rest on the object for a frame before the pinch, or there would be nothing to
    // grab.
    rig.Simulator().AimAt(object.Position());
    rig.Step();
    rig.SetTrigger(true);

    rig.Simulator().AimAt(Head + Vec3(-3, 1, 1));
    rig.Step();
    const Vec3 away = object.Position() - Head;
    EXPECT_LT(away.x, -1);
    // The object was taken at 2 m and keeps that distance on its way round, though the new aim
    // point lies further off.
    EXPECT_NEAR(glm::length(away), 2, 1e-3);
    // Forward points away from the viewer with the height left out, so the object turns but stays
    // upright.
    EXPECT_THAT(object.Forward(), IsNear(Normalized({away.x, 0, away.z})));
    rig.SetTrigger(false);
    EXPECT_FALSE(grabbed.IsSelected());
}

TEST(Grab, TheDistanceConstraintKeepsATargetInItsShell)
{
    TestRig rig;
    const auto& constraint = Node::Create("Object").Add<DistanceConstraintGrabTransformer>();
    rig.Step();
    // The shell reaches from 0.6 to 2.5: 3 is pulled in, 0.3 pushed out and 1 left alone. A target
    // right at the head has no direction to be pushed in and stays where it is.
    for (const auto& [wanted, allowed] : {std::pair(3.0f, 2.5f), {0.3f, 0.6f}, {1, 1}, {0, 0}}) {
        Pose target{Head + Axis::Right * wanted};
        constraint.Process(target);
        EXPECT_THAT(target.Position, IsNear(Head + Axis::Right * allowed));
    }
}

} // namespace
} // namespace ViviruZI::Testing
