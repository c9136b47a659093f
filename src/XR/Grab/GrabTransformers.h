#pragma once

#include "Engine/Scene/Node.h"

#include <vector>

namespace ViviruZI::XR {

/// Corrects where the `GrabInteractable` on its node is about to go. The application itself puts none on a node: they
/// act wherever a scene's object carries them.
class GrabTransformer : public Engine::Component {
public:
    /// The enabled ones of a node, in the order in which they apply.
    static std::vector<GrabTransformer*> On(const Engine::Node& node);

    virtual void OnGrab() {}
    virtual void Process(Engine::Pose& target) const = 0;
};

/// Keeps the object in a shell around a centre.
class DistanceConstraintGrabTransformer : public GrabTransformer {
public:
    /// The main camera, unless it is set before the component starts.
    Engine::Handle<Engine::Node> CenterTransform;
    float MinDistance = 0.6f;
    float MaxDistance = 2.5f;

    void Process(Engine::Pose& target) const override;

private:
    void Start() override;
};

/// Keeps the object as far from the head as it was when it was grabbed.
class SphericalGrabTransformer : public GrabTransformer {
public:
    void OnGrab() override;
    void Process(Engine::Pose& target) const override;

private:
    Engine::Handle<Engine::Node> _head;
    float _fixedDistance = 0;
};

} // namespace ViviruZI::XR
