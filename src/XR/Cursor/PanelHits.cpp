/*
 * Geometry and class helpers shared by the cursor code. HitsOnRoots projects a ray onto each
 * registered root that is shown and takes input, and keeps the points inside the box and within
 * reach.
 */
#include "XR/Cursor/PanelHits.h"

#include "Toolkit/Panels/Document.h"
#include "XR/Cursor/VRCursor.h"

#include <algorithm>

namespace ViviruZI::XR {

using namespace Toolkit;

Document* DocumentOfRoot(const Ref<>& root)
{
    Document* document = Document::Of(root);
    return document && !document->IsScreenSpace() && document->Root() == root ? document : nullptr;
}

bool IsInsideBox(const Element& element, Vec2 point, float margin)
{
    // An element without a laid-out size holds no point. In a box 100 wide, a margin of 16 accepts
    // x from 16 to 84, both included.
    const Vec2 size = element.Layout().Size();
    return size.x > 0 && size.y > 0 && point.x >= margin && point.x <= size.x - margin && point.y >= margin &&
           point.y <= size.y - margin;
}

std::vector<PickHit> HitsOnRoots(const Ray& ray, float reach)
{
    std::vector<PickHit> hits;
    for (const auto& root : VRCursor::Roots()) {
        const Document* document = DocumentOfRoot(root);
        if (!document || !document->ReceivesInput() || !root->IsDisplayed())
            continue;
        if (const auto hit = document->Project(root, ray);
            hit && hit->Distance <= reach && IsInsideBox(*root, hit->Local))
            hits.push_back(*hit);
    }
    // The sort must be stable: PickPanel settles equal distances by the order of registration.
    std::ranges::stable_sort(hits, {}, &PickHit::Distance);
    return hits;
}

Ref<> CardOf(const Ref<>& element)
{
    return element ? element->Closest(".scenario-card, .course-card") : nullptr;
}

void MoveClass(std::string_view name, Ref<>& marked, const Ref<>& next)
{
    // Lets callers run this every frame without touching the classes while the element stays the
    // same.
    if (marked == next)
        return;
    if (const auto previous = std::exchange(marked, next))
        previous->RemoveClass(name);
    if (next)
        next->AddClass(name);
}

} // namespace ViviruZI::XR
