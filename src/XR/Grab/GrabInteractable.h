#pragma once

#include "Engine/Scene/Node.h"

#include <optional>

namespace ViviruZI::XR {

/// Makes its node something that a ray can pick up. While it is held it keeps its place relative to the ray.
class GrabInteractable : public Engine::Component {
public:
    struct Hit {
        GrabInteractable* Target = nullptr;
        float Distance = 0;
    };

    /// To a ray the object is a ball of this radius, in metres.
    explicit GrabInteractable(float radius = 0.15f) : _radius(radius) {}

    /// The nearest enabled object on a ray.
    static std::optional<Hit> Raycast(const Engine::Ray& ray, float reach);

    bool IsHeldBy(const Engine::Node& holder) const { return _holder.Get() == &holder; }

    /// Takes the object from whoever holds it.
    void Grab(Engine::Node& holder);
    /// Moves it with its holder.
    void Follow();
    void Release() { _holder = nullptr; }

private:
    void OnEnable() override;
    void OnDisable() override;

    float _radius;
    Engine::Handle<Engine::Node> _holder;
    Engine::Pose _inHolder;
};

} // namespace ViviruZI::XR
