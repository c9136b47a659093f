/*
 * Tests the visible ray in two parts: the geometry functions with plain points, and the laser in a
 * running rig. The rig's lasers are found through the scene by their node names, and their meshes
 * and materials are read directly.
 */
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "Engine/Scene/Scene.h"
#include "XR/Rays/LaserGeometry.h"
#include "XR/Support/TestRig.h"

namespace ViviruZI::Testing {
namespace {

using namespace Engine;
using namespace Toolkit;
using namespace XR;
using namespace testing;

std::vector<MeshRenderer*> ShownLasers()
{
    auto found = Scene::Current().FindAll<MeshRenderer>();
    // Disabled meshes are dropped too, so an empty result means that no laser is visible, not that
    // none exists.
    std::erase_if(found,
                  [](auto* mesh) { return !mesh->IsEnabled() || !mesh->GetNode().Name().starts_with("LaserMesh_"); });
    return found;
}

TEST(LaserGeometry, BothEndsAreTrimmed)
{
    // The start loses 0.06 and the end 0.4, but 0.1 of line is kept where there is room: 0.3 ends
    // at 0.06 + 0.1 = 0.16, and 20 at 19.6. A line of 0.1 keeps its own end.
    for (const auto& [length, end] : {std::pair(0.1f, 0.1f), {0.3f, 0.16f}, {0.56f, 0.16f}, {20, 19.6f}}) {
        const auto line = LaserGeometry::Trim({{0, 0, 0}, {0, 0, 0.02f}, {0, 0, length - 0.01f}, {0, 0, length}});
        EXPECT_THAT(line.at(0), IsNear({0, 0, 0.06f})) << length;
        EXPECT_THAT(line.back(), IsNear({0, 0, end})) << length;
    }
    // Shorter than the cut at the start, so no line is left.
    EXPECT_THAT(LaserGeometry::Trim({{0, 0, 0}, {0, 0, 0.05f}}), IsEmpty());
}

TEST(LaserGeometry, ATubeTapersEvenWhenItPointsStraightUp)
{
    Mesh mesh;
    // Straight up is the hard case, since a cross product with the up axis is zero and gives no
    // sideways direction.
    LaserGeometry::BuildTube({{0, 0, 0}, {0, 1, 0}}, mesh);
    ASSERT_THAT(mesh.Vertices(), SizeIs(13));
    // 54 indices are 18 triangles, and each index must stay within the 13 vertices.
    EXPECT_THAT(mesh.Indices(), AllOf(SizeIs(54), Each(Lt(13u))));
    EXPECT_NEAR(glm::length(mesh.Vertices()[1].Position), 0.003, 1e-6);
    EXPECT_NEAR(glm::distance(mesh.Vertices()[7].Position, Vec3(0, 1, 0)), 0.0003, 1e-6);
}

TEST(Laser, OnlyTheActiveRayHasOneAndItStopsShortOfThePanel)
{
    TestRig rig;
    const auto target = Placed(rig.AddPanel()->Add(), {0, 0, 400, 400});
    rig.PointAt(target);
    ASSERT_THAT(ShownLasers(), SizeIs(1));
    const Vec3 tip = ShownLasers()[0]->GetMesh()->Vertices()[6].Position;
    // The vertex is compared as a world position. The tolerance of 5 mm leaves room for the tube's
    // radius.
    EXPECT_NEAR(glm::distance(tip, Vec3(0, SimulatedHeadset::EyeHeight, 2)), 0.43, 0.005);

    rig.SetTrigger(true);
    EXPECT_EQ(ShownLasers()[0]->GetMaterial()->MainColor(), (Color{0.910f, 0.776f, 0.039f, 0.3f}));
    rig.ChooseGaze();
    EXPECT_THAT(ShownLasers(), IsEmpty());
}

TEST(Laser, ItIsOpaqueFromTheStartWhenPassthroughWasStored)
{
    TestRig rig(true);
    rig.Step();
    // Checked through the material's state after a single step, so the stored setting has to be
    // applied without a later switch.
    EXPECT_EQ(ShownLasers().at(0)->GetMaterial()->State().Blend, BlendMode::Opaque);
    rig.Rig().ApplyPassthroughVisuals(false);
    EXPECT_EQ(ShownLasers().at(0)->GetMaterial()->State().Blend, BlendMode::Alpha);
}

} // namespace
} // namespace ViviruZI::Testing
