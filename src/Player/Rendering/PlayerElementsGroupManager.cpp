/*
 * Builds a world-space panel for each non-empty group of a scene and places it on the sphere or on
 * the flat screen. LoadScene drops the old panels, stores the scene's projection in the context
 * and creates the groups, whose renderers receive that context. A sphere panel is placed once,
 * through its pivot; a flat one keeps its degrees and is placed by RefreshFlatPlacement, which can
 * be repeated.
 */
#include "Player/Rendering/PlayerElementsGroupManager.h"

#include "Engine/Math/Rotations.h"
#include "Player/Media/Flat/FlatSceneGeometry.h"
#include "Player/Rendering/ElementSizes.h"
#include "Toolkit/Panels/Document.h"
#include "Toolkit/Toolkit.h"
#include "UI/Utils/FormFactor.h"

namespace ViviruZI::Player {
namespace {

using namespace Toolkit;

/// Room enough for any group to find its own size.
constexpr Vec2 MeasuringSize{1144, 644};

} // namespace

PlayerElementsGroupManager::PlayerElementsGroupManager(Engine::Node& sphereRoot, float sphereRadius,
                                                       RenderContext context, PivotConfigAsset pivots)
    : _sphereRoot(sphereRoot), _sphereRadius(sphereRadius), _context(std::move(context)), _pivots(std::move(pivots))
{
}

PlayerElementsGroupManager::~PlayerElementsGroupManager()
{
    ClearGroups();
}

void PlayerElementsGroupManager::LoadScene(const std::shared_ptr<const PlaybackScene>& scene)
{
    ClearGroups();
    // Must precede CreateGroup, which reads the projection to choose the kind of placement.
    _context.Projection = scene->Projection;
    // The pointer to a group shares ownership of the whole scene, so whoever holds it keeps the
    // group's data alive.
    for (const auto& group : scene->Groups)
        if (!group.Elements.empty())
            CreateGroup(std::shared_ptr<const PlaybackGroup>(scene, &group));
    RefreshFlatPlacement();
}

void PlayerElementsGroupManager::ClearGroups()
{
    // The member is emptied before the first node is destroyed, so nothing that runs meanwhile
    // finds half-destroyed panels in it.
    for (const auto& panel : std::exchange(_groupPanels, {}))
        if (panel.PivotParent)
            panel.PivotParent->Destroy();
}

void PlayerElementsGroupManager::RefreshFlatPlacement()
{
    using namespace FlatSceneGeometry;
    const float distance = Distance(_sphereRadius);
    for (const auto& [pivot, document, renderer, degrees] : _groupPanels) {
        if (!degrees || !document)
            continue;
        document->GetNode().SetLocalPose({PositionOnPlane(*degrees, distance),
                                          Engine::Euler(0, SurfaceYawDegrees(ToSurfaceUV(*degrees).x, distance))});
        document->GetNode().SetLocalScale(PanelScaleFor(distance));
    }
}

void PlayerElementsGroupManager::CreateGroup(std::shared_ptr<const PlaybackGroup> shared)
{
    const PlaybackGroup& group = *shared;
    auto& pivot = _sphereRoot->CreateChild("Pivot_" + group.GroupId);
    auto& node = pivot.CreateChild("Group_" + group.GroupId);
    auto& document = node.Add<Document>(PanelSettings::World(SphereFocalLength / _sphereRadius, MeasuringSize));
    document.Root()->AddStyleSheet(StyleSheet::Load("styles/player/elements.css"));
    // A phone's screen shows the sphere at about half a tablet's pixels to the degree: its buttons grow to be touched.
    document.Root()->SetClass("device--phone", UI::CurrentFormFactor() == UI::FormFactor::Phone);

    GroupPanel panel{pivot, document,
                     std::make_shared<GroupRenderer>(std::move(shared), _pivots, _context, document.Root())};
    // Measured while the document still has its generous first size, and after the style sheet and
    // phone class that can change the result.
    const Vec2 size = PanelSizeFor(panel.Renderer->ContentSize());
    document.Root()->Style().SetSize(size.x, size.y);

    // The index is valid because LoadScene leaves out empty groups. The pivot element's position
    // stands for the whole group.
    const auto [yaw, pitch] = group.Elements[panel.Renderer->PivotElementIndex()].Position;
    if (_context.Projection == SceneProjection::Flat) {
        panel.FlatDegrees = Engine::Vec2(yaw, pitch);
    } else {
        // The pivot carries the direction and the node the distance: yaw 30 and pitch 10 become
        // Euler(-10, 30), with the panel one radius out along z.
        pivot.SetLocalRotation(Engine::Euler(-pitch, yaw));
        node.SetLocalPosition({0, 0, _sphereRadius});
    }
    _groupPanels.push_back(std::move(panel));
}

} // namespace ViviruZI::Player
