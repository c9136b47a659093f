#pragma once

#include "Engine/Graphics/Meshes/Mesh.h"
#include "Engine/Scene/Node.h"
#include "XR/Input/ControllerHand.h"

namespace ViviruZI::XR {

/// Draws a bare hand from its tracked joints, with a marker where thumb and forefinger meet. Its node must be the one
/// that follows the hand's aim.
class HandModel : public Engine::Component {
public:
    static constexpr const char* PinchMarkerName = "Pinch Point Stabilized";

    explicit HandModel(ControllerHand hand) : _hand(hand) {}

private:
    void Awake() override;
    void Update() override;

    ControllerHand _hand;
    std::shared_ptr<Engine::Mesh> _mesh;
    Engine::Handle<Engine::Node> _pinchMarker;
};

} // namespace ViviruZI::XR
