/*
 * Chooses the panel or tilted region that a ray's dot sits on, and the dot's size there. PickPanel
 * starts from the sorted hits on the registered roots, prefers the nearest that the whole dot
 * fits, and looks at the others only when that one is empty under the ray.
 */
#include "XR/Cursor/CursorPicker.h"

#include "Engine/Graphics/Rendering/Camera.h"
#include "Toolkit/Panels/Document.h"
#include "XR/Cursor/PanelHits.h"
#include "XR/Cursor/VRCursor.h"
#include "XR/Cursor/VRCursorManager.h"

#include <algorithm>

namespace ViviruZI::XR::CursorPicker {
namespace {

using namespace Toolkit;

constexpr float ReferenceDistance = 2.5f;
constexpr float ReferenceMetresPerPixel = 0.001f;
constexpr float SmallestSize = 2;
constexpr float LargestSize = 60;

// Searches children from last to first, as later ones lie on top, and before their parent. A child
// is found even outside its parent's box or under an unpickable parent. The cursor's own container
// is skipped, so the dot never picks itself.
Ref<> PickLeaf(const Ref<>& element, Vec2 panelPoint)
{
    if (element->Name() == CursorHostName || element->Resolved().Display == Display::None)
        return nullptr;
    for (auto index = element->ChildCount(); index-- > 0;)
        if (auto leaf = PickLeaf(element->ChildAt(index), panelPoint))
            return leaf;
    return element->IsPickable() && element->ContainsPoint(element->PanelToLocal(panelPoint)) ? element : nullptr;
}

bool HasPickableContent(const PickHit& hit)
{
    const auto leaf = PickLeaf(hit.Target, hit.Target->LocalToPanel(hit.Local));
    return leaf && leaf != hit.Target;
}

} // namespace

std::optional<PickHit> PickPanel(const Ray& ray)
{
    const auto hits = HitsOnRoots(ray, VRCursorManager::MaxRayCastDistance);

    // The whole dot must fit, and of panels in one plane the one registered last is taken to be on top.
    const PickHit* nearest = nullptr;
    for (const auto& hit : hits)
        if ((!nearest || hit.Distance <= nearest->Distance) &&
            IsInsideBox(*hit.Target, hit.Local, ComputeSize(hit.Target) / 2))
            nearest = &hit;
    if (!nearest)
        return std::nullopt;
    if (HasPickableContent(*nearest))
        return *nearest;

    // The dot need not fit here, so a panel may win with its content close to the edge.
    const auto other = std::ranges::find_if(hits, HasPickableContent);
    return other != hits.end() ? std::optional(*other) : std::nullopt;
}

std::optional<PickHit> PickTiltedRegion(const Ray& ray)
{
    for (const auto& region : VRCursor::TiltedRegions())
        if (auto hit = VRCursorManager::RaycastTiltedRegion3D(region, ray))
            return hit;
    return std::nullopt;
}

Ref<> FindCardAt(const Ref<>& root, Vec2 point)
{
    return CardOf(PickLeaf(root, root->LocalToPanel(point)));
}

float ComputeSize(const Ref<>& element)
{
    const auto* camera = Engine::Camera::Main();
    const auto* document = Document::Of(element);
    if (!camera || !document)
        return VRCursor::BaseSizePx;

    const float away = glm::distance(camera->GetNode().Position(), document->GetNode().Position());
    // A camera almost on the panel counts as being at the reference distance.
    const float distance = away > 0.1f ? away : ReferenceDistance;
    const float scale = std::abs(document->GetNode().WorldScale().x);
    const float metresPerPixel = scale > 0.01f ? scale / document->Settings().PixelsPerUnit : ReferenceMetresPerPixel;
    // At 2.5 m and 1 mm per pixel the size is the base 32. At 1.25 m it is 16, and at 5 m it would
    // be 64, which is cut to 60.
    return std::clamp(VRCursor::BaseSizePx * (distance / ReferenceDistance) *
                          (ReferenceMetresPerPixel / metresPerPixel),
                      SmallestSize, LargestSize);
}

} // namespace ViviruZI::XR::CursorPicker
