/*
 * Finds what a ray hits by carrying it down the tree, from each parent's coordinates into the
 * child's, and meeting each element's plane at z = 0. Front-most is decided by tree order, not by
 * distance.
 */
#include "Toolkit/Events/Picker.h"

#include "Toolkit/Elements/ElementParts.h"
#include "Toolkit/Layout/Transform.h"
#include "Toolkit/Paint/RoundedRect.h"

#include <cmath>

namespace ViviruZI::Toolkit {
namespace {

/// The point at which a ray in an element's coordinates meets its plane, and the distance as z.
std::optional<Vec3> MeetPlane(const Ray& ray)
{
    // A ray parallel to the plane divides by zero, and the infinity or NaN is rejected below, as
    // is a plane behind the origin. From z = 16384 with direction z = -1 the distance is 16384.
    const float distance = -ray.Origin.z / ray.Direction.z;
    if (!std::isfinite(distance) || distance <= 0)
        return std::nullopt;
    return Vec3(ray.Origin.x + ray.Direction.x * distance, ray.Origin.y + ray.Direction.y * distance, distance);
}

std::optional<PickHit> PickBelow(Element& element, const Ray& inParent)
{
    const auto& style = element.Parts().Style.Computed();
    if (style.Display == Display::None)
        return std::nullopt;
    const Ray ray = Transform::ToParent(element).Inverse().ApplyToRay(inParent);
    const auto met = MeetPlane(ray);
    const auto& children = element.Parts().Children();

    const bool isClippedAway = style.Overflow == Overflow::Hidden &&
                               !(met && RoundedRect::ClipOf(style, element.Layout().Size()).Contains(Vec2(*met)));
    // Later children are tried first and any child before its parent. An invisible or unpickable
    // element still lets its children be hit.
    if (!isClippedAway)
        for (auto i = children.size(); i-- > 0;)
            if (auto hit = PickBelow(*children[i], ray))
                return hit;

    if (met && element.IsPickable() && style.Visibility == Visibility::Visible && element.ContainsPoint(Vec2(*met)))
        return PickHit{&element, Vec2(*met), met->z};
    return std::nullopt;
}

} // namespace

std::optional<PickHit> PickElement(Element& root, const Ray& aim)
{
    // `PickBelow` reads computed styles without refreshing them.
    root.Parts().Style.RefreshSubtree();
    return PickBelow(root, aim);
}

std::optional<PickHit> ProjectOnto(Element& element, const Ray& aim)
{
    const auto met = MeetPlane(Transform::ToPanel(element).Inverse().ApplyToRay(aim));
    return met ? std::optional(PickHit{&element, Vec2(*met), met->z}) : std::nullopt;
}

} // namespace ViviruZI::Toolkit
