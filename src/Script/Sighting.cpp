/*
 * Works out whether an element can be seen, which part of it is left after clipping, and where a
 * pointer would reach it. `Of` walks up the ancestors, multiplying opacities and cutting the box
 * down. The other methods start from that result: `Locate` turns a local point into a world point
 * or a pixel, and `ReachablePoint` tries several such points against the same picking that
 * pointers use.
 */
#include "Script/Sighting.h"

#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Headset/Headset.h"
#include "Toolkit/Controls/ScrollView.h"
#include "Toolkit/Panels/Document.h"
#include "Toolkit/Panels/Pointer.h"

namespace ViviruZI::Script {

using namespace Toolkit;

namespace {

constexpr float FaintestOpacity = 0.01f;

Rect BoxOf(const Ref<>& element)
{
    return {0, 0, element->Width(), element->Height()};
}

/// Cuts `part` of `element` down to the box of `clip`.
std::optional<Rect> Clipped(const Rect& part, const Ref<>& element, const Ref<>& clip)
{
    // The two corners may come out swapped when one element is turned or mirrored against the
    // other, hence the min and max. A part of 100 by 40 at the origin and clip corners (0, 30) and
    // (100, 200) leaves 100 by 10 at (0, 30).
    const Vec2 first = clip->LocalTo(element, Vec2(0));
    const Vec2 second = clip->LocalTo(element, BoxOf(clip).Size());
    const Vec2 low = glm::max(part.Position(), glm::min(first, second));
    const Vec2 size = glm::min(part.Position() + part.Size(), glm::max(first, second)) - low;
    // Less than one unit in either direction counts as nothing left.
    return size.x >= 1 && size.y >= 1 ? std::optional(Rect{low.x, low.y, size.x, size.y}) : std::nullopt;
}

bool IsViewport(const Ref<>& element)
{
    const auto view = element->Parent().As<ScrollView>();
    return view && view->Viewport() == element;
}

bool PointerReaches(const Sighting& sighting, Vec3 point)
{
    PointerAim aim{Vec2(point)};
    if (sighting.IsInWorld()) {
        const Engine::Camera* camera = Engine::Camera::Main();
        const Vec3 eye = camera ? camera->GetNode().Position() : Vec3(0);
        // In the world the ray runs from the main camera through the point, so whatever stands in
        // between takes the hit.
        aim = PointerAim::Along({eye, Engine::Normalized(point - eye)});
        if (camera && !Engine::Headset::Current())
            aim.Screen = camera->WorldToScreen(point);
    }
    const auto hit = PickAcrossDocuments(aim);
    const Ref<>& element = sighting.Element;
    // A hit on a descendant counts as reaching the element.
    if (hit && element->Contains(hit->Target))
        return true;
    // The label of a button lets the pointer through to the button.
    return !element->IsPickable() && (!hit || hit->Target->Contains(element));
}

} // namespace

std::optional<Sighting> Sighting::Of(const Ref<>& element)
{
    const Document* document = element ? Document::Of(element) : nullptr;
    if (!document || !element->IsDisplayed() || element->Resolved().Visibility != Visibility::Visible)
        return std::nullopt;
    const Rect bounds = element->PanelBounds();
    if (bounds.Width <= 0 || bounds.Height <= 0)
        return std::nullopt;

    Sighting sighting{element, BoxOf(element), element->Resolved().Opacity};
    for (Ref<> ancestor = element->Parent(); ancestor; ancestor = ancestor->Parent()) {
        sighting.Opacity *= ancestor->Resolved().Opacity;
        const bool isScreen = !ancestor->Parent() && document->IsScreenSpace();
        // Only ancestors that clip matter here, and the root of a screen document does so whatever
        // its overflow. Once no part is left, the loop goes on for the opacity alone.
        if (!sighting.VisiblePart || !(isScreen || ancestor->Resolved().Overflow != Overflow::Visible))
            continue;
        sighting.VisiblePart = Clipped(*sighting.VisiblePart, element, ancestor);
        // An element outside a scroll viewport can still be scrolled into view, provided that the
        // viewport itself can be sighted. Cut away by anything else, it is gone for good.
        if (!sighting.VisiblePart && !(IsViewport(ancestor) && Of(ancestor)))
            return std::nullopt;
    }
    // Opacities multiply: 0.5 inside a parent of 0.01 gives 0.005, which counts as hidden.
    return sighting.Opacity > FaintestOpacity ? std::optional(sighting) : std::nullopt;
}

bool Sighting::IsInWorld() const
{
    return !Document::Of(Element)->IsScreenSpace();
}

Vec3 Sighting::Locate(Vec2 local) const
{
    const Document& document = *Document::Of(Element);
    if (IsInWorld())
        return document.LocalToWorld(Element, local);
    const Vec2 origin = document.ScreenToPanel(Vec2(0));
    // Inverts `ScreenToPanel` from the images of two pixels. If pixel 0 lies at 0 and pixel 1 at
    // 0.5 in the panel, then panel position 50 is pixel 100.
    return {(Element->LocalToPanel(local) - origin) / (document.ScreenToPanel(Vec2(1)) - origin), 0};
}

Vec3 Sighting::Center() const
{
    // While the element is scrolled out of view, the middle of its whole box stands in for the
    // visible part.
    return Locate(VisiblePart.value_or(BoxOf(Element)).Center());
}

std::optional<Vec3> Sighting::ReachablePoint() const
{
    if (!VisiblePart)
        return std::nullopt;
    // From the middle outwards, since a hotspot may be a ring or an outline.
    constexpr float Fractions[] = {0.5f, 0.35f, 0.65f, 0.2f, 0.8f, 0.07f, 0.93f};
    // Tries up to 49 points, the middle row first. On a part 200 wide, the first two lie 100 and
    // 70 from its left edge.
    for (const float y : Fractions) {
        for (const float x : Fractions) {
            const Vec3 point = Locate(VisiblePart->Position() + VisiblePart->Size() * Vec2(x, y));
            if (PointerReaches(*this, point))
                return point;
        }
    }
    return std::nullopt;
}

} // namespace ViviruZI::Script
