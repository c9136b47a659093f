/*
 * Turns a gaze ray into the element it meets and a depth for the cursor. Tilted regions are tried
 * first, and flat panels only if no region yields an element. An active modal restricts both
 * searches.
 */
#include "XR/Gaze/GazeTarget.h"

#include "Toolkit/Panels/Document.h"
#include "XR/Cursor/PanelHits.h"
#include "XR/Cursor/VRCursor.h"
#include "XR/Cursor/VRCursorManager.h"
#include "XR/Gaze/VRGazeManager.h"

#include <algorithm>
#include <limits>

namespace ViviruZI::XR {

using namespace Toolkit;

namespace {

constexpr float CursorDefaultDistance = 2;
constexpr float NearestHit = 0.01f;
constexpr float Farthest = std::numeric_limits<float>::max();

GazeTarget PickFlatPanels(const Ray& gaze, const Ref<>& modal)
{
    auto hits = HitsOnRoots(gaze, Farthest);
    std::erase_if(hits,
                  [&](const PickHit& hit) { return hit.Distance < NearestHit || (modal && hit.Target != modal); });

    // The depth is that of the first hit, even if nothing can be picked there and the leaf comes
    // from a panel behind: with hits at 1 and 1.5, it stays 1.
    GazeTarget target{nullptr, hits.empty() ? CursorDefaultDistance : hits.front().Distance};
    for (auto hit = hits.begin(); hit != hits.end() && !target.Leaf; ++hit)
        target.Leaf = VRGazeManager::ManualPick(hit->Target, hit->Local);
    return target;
}

std::optional<GazeTarget> PickTiltedRegion(const Ray& gaze, const Ref<>& modal)
{
    const auto roots = VRCursor::Roots();
    for (const auto& region : VRCursor::TiltedRegions()) {
        // Under a modal only regions inside it count, not the modal itself.
        if (modal && (region == modal || !modal->Contains(region)))
            continue;
        if (std::ranges::find(roots, region->GetPanel()->Root()) == roots.end())
            continue;
        const auto hit = VRCursorManager::RaycastTiltedRegion3D(region, gaze);
        // The first region in the list with an element wins, not the nearest. A hit on an empty
        // part lets the search go on.
        if (const auto leaf = hit ? VRGazeManager::ManualPick(region, hit->Local) : nullptr)
            return GazeTarget{leaf, hit->Distance};
    }
    return std::nullopt;
}

// Measures to the nodes of the panels ahead, not to where the ray meets them. A root without a
// document gives a zero vector and drops out, and with no panel ahead the huge result leaves the
// caller's minimum unchanged.
float FrontDistance(const Ray& gaze)
{
    float nearest = Farthest;
    for (const auto& root : VRCursor::Roots()) {
        const Document* document = DocumentOfRoot(root);
        const Vec3 towards = document ? document->GetNode().Position() - gaze.Origin : Vec3(0);
        if (glm::dot(towards, gaze.Direction) > 0)
            nearest = std::min(nearest, glm::length(towards));
    }
    return nearest;
}

} // namespace

GazeTarget GazeTarget::Along(const Ray& gaze)
{
    const auto modal = VRCursor::ActiveModal();
    const auto tilted = PickTiltedRegion(gaze, modal);
    GazeTarget target = tilted ? *tilted : PickFlatPanels(gaze, modal);
    // With a hit at 2 and a panel's node 1.4 away, the cursor comes forward to 1.4, so that it
    // does not sink behind that panel.
    target.Depth = std::min(target.Depth, FrontDistance(gaze));
    return target;
}

} // namespace ViviruZI::XR
