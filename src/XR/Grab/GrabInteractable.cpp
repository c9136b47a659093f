/*
 * Finds the enabled object that a ray meets first and carries a held one along with its holder.
 * Grab stores the object's pose relative to the holder; Follow turns it back into a world pose,
 * lets the transformers correct it and only then applies it. Disabling an object takes it off the
 * shared list and releases it. The kind that faces the player sets its own rotation when grabbed
 * and again in LateUpdate.
 */
#include "XR/Grab/GrabInteractable.h"

#include "Engine/Graphics/Rendering/Camera.h"
#include "XR/Grab/GrabTransformers.h"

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
        // The distance to the ray's closest point to the centre, which holds only for a direction
        // of unit length.
        const float along = glm::dot(centre - ray.Origin, ray.Direction);
        const float miss = glm::distance(ray.At(along), centre);
        if (along <= 0 || miss > object->_radius)
            continue;
        // Steps back from the closest point to the ball's surface. With radius 0.15, a miss of
        // 0.09 and the centre 2 m along, that is 2 - 0.12 = 1.88. A ray that starts inside the
        // ball gets 0.
        const float distance = std::max(along - std::sqrt(object->_radius * object->_radius - miss * miss), 0.0f);
        // A hit exactly at the reach counts, and on a tie the object enabled later wins.
        if (distance <= (nearest ? nearest->Distance : reach))
            nearest = Hit{object, distance};
    }
    return nearest;
}

void GrabInteractable::Grab(Node& holder)
{
    _holder = holder;
    _inHolder = {holder.InverseTransformPoint(GetNode().Position()), Inverse(holder.Rotation()) * GetNode().Rotation()};
    for (auto* transformer : GrabTransformer::On(GetNode()))
        transformer->OnGrab();
}

void GrabInteractable::Follow()
{
    if (!_holder)
        return;
    Pose target{_holder->TransformPoint(_inHolder.Position), _holder->Rotation() * _inHolder.Rotation};
    for (const auto* transformer : GrabTransformer::On(GetNode()))
        transformer->Process(target);
    GetNode().SetPosition(target.Position);
    GetNode().SetRotation(target.Rotation);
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

void FacePlayerGrabInteractable::Grab(Node& holder)
{
    GrabInteractable::Grab(holder);
    FacePlayer();
}

void FacePlayerGrabInteractable::LateUpdate()
{
    if (IsSelected())
        FacePlayer();
}

void FacePlayerGrabInteractable::FacePlayer()
{
    const auto* camera = Camera::Main();
    // Dropping the height keeps the object upright. Without a camera, or within 1 cm horizontally,
    // there is no usable direction and the rotation stays as it is.
    const Vec3 away = camera ? (GetNode().Position() - camera->GetNode().Position()) * Vec3(1, 0, 1) : Vec3(0);
    if (glm::dot(away, away) >= 0.0001f)
        GetNode().SetRotation(LookRotation(away));
}

} // namespace ViviruZI::XR
