#include "XR/Grab/GrabInteractable.h"

#include <cmath>

namespace ViviruZI::XR {

using namespace Engine;

namespace {

std::vector<GrabInteractable*> enabledObjects;

} // namespace

std::optional<GrabInteractable::Hit> GrabInteractable::Raycast(const Ray& ray, float reach)
{
    std::optional<Hit> nearest;
    for (auto* object : enabledObjects) {
        const Vec3 centre = object->GetNode().Position();
        const float along = glm::dot(centre - ray.Origin, ray.Direction);
        const float miss = glm::distance(ray.At(along), centre);
        if (along <= 0 || miss > object->_radius)
            continue;
        const float distance = std::max(along - std::sqrt(object->_radius * object->_radius - miss * miss), 0.0f);
        if (distance <= (nearest ? nearest->Distance : reach))
            nearest = Hit{object, distance};
    }
    return nearest;
}

void GrabInteractable::Grab(Node& holder)
{
    _holder = holder;
    _inHolder = {holder.InverseTransformPoint(GetNode().Position()), Inverse(holder.Rotation()) * GetNode().Rotation()};
}

void GrabInteractable::Follow()
{
    if (!_holder)
        return;
    GetNode().SetPosition(_holder->TransformPoint(_inHolder.Position));
    GetNode().SetRotation(_holder->Rotation() * _inHolder.Rotation);
}

void GrabInteractable::OnEnable()
{
    enabledObjects.push_back(this);
}

void GrabInteractable::OnDisable()
{
    std::erase(enabledObjects, this);
    Release();
}

} // namespace ViviruZI::XR
