#pragma once

#include "Engine/Scene/Node.h"

#include <optional>

namespace ViviruZI::XR {

/// Makes its node something that a ray can pick up. While it is held it keeps its place relative to the ray, as far as
/// the `GrabTransformer`s on the same node allow.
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

    bool IsSelected() const { return static_cast<bool>(_holder); }
    bool IsHeldBy(const Engine::Node& holder) const { return _holder.Get() == &holder; }

    /// Takes the object from whoever holds it.
    virtual void Grab(Engine::Node& holder);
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

/// Turns upright towards the viewer while it is held, as a panel must to be read. Like the grab transformers, it is for
/// a scene's objects to carry; the application adds none.
class FacePlayerGrabInteractable : public GrabInteractable {
public:
    using GrabInteractable::GrabInteractable;

    void Grab(Engine::Node& holder) override;

private:
    void LateUpdate() override;
    void FacePlayer();
};

} // namespace ViviruZI::XR
