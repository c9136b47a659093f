/*
 * Corrects a held object's target position by limiting its distance from a centre; the rotation is
 * left alone. The enabled transformers of a node edit the same pose one after another, so the last
 * one has the final say. One kind uses set limits, the other the head distance measured in OnGrab.
 */
#include "XR/Grab/GrabTransformers.h"

#include "Engine/Graphics/Rendering/Camera.h"

#include <algorithm>

namespace ViviruZI::XR {

using namespace Engine;

namespace {

Node* Head()
{
    return Camera::Main() ? &Camera::Main()->GetNode() : nullptr;
}

// Moves the point along its line from the centre to the limit it broke. With 0.6 and 2.5, a point
// at 3 m comes in to 2.5, one at 0.4 goes out to 0.6, and one at 1 m stays.
void KeepBetween(Vec3& position, Vec3 centre, float nearest, float farthest)
{
    const float distance = glm::distance(position, centre);
    if (distance < nearest || distance > farthest)
        position = centre + Normalized(position - centre) * (distance < nearest ? nearest : farthest);
}

} // namespace

std::vector<GrabTransformer*> GrabTransformer::On(const Node& node)
{
    auto found = node.AllInChildren<GrabTransformer>();
    // The search also returns transformers of child nodes, which must not steer this one.
    std::erase_if(
        found, [&](const auto* transformer) { return &transformer->GetNode() != &node || !transformer->IsEnabled(); });
    return found;
}

void DistanceConstraintGrabTransformer::Start()
{
    if (!CenterTransform)
        CenterTransform = Head();
}

void DistanceConstraintGrabTransformer::Process(Pose& target) const
{
    if (CenterTransform)
        KeepBetween(target.Position, CenterTransform->Position(), MinDistance, MaxDistance);
}

void SphericalGrabTransformer::OnGrab()
{
    _head = Head();
    if (_head)
        _fixedDistance = glm::distance(_head->Position(), GetNode().Position());
}

void SphericalGrabTransformer::Process(Pose& target) const
{
    if (_head)
        KeepBetween(target.Position, _head->Position(), _fixedDistance, _fixedDistance);
}

} // namespace ViviruZI::XR
