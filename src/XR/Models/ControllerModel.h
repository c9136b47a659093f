#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Scene/Node.h"
#include "XR/Input/ControllerHand.h"

namespace ViviruZI::XR {

/// What tells one make of controller from another.
struct ControllerLook {
    const char* Name = "";
    Engine::Color Body;
    Engine::Color Face;
    /// The hoop that carries the tracking lights.
    bool HasRing = false;
};

/// A controller drawn from a few rounded shapes, pointing along its node's forward axis from the node's origin.
class ControllerModel : public Engine::Component {
public:
    /// Switches off whatever a rig's controller visual shows, and puts a new model there.
    static ControllerModel& Replace(Engine::Node& visual, const ControllerLook& look, ControllerHand hand);

    explicit ControllerModel(const ControllerLook& look) : _look(look) {}

    /// Moves the trigger, the grip, the thumbstick and the buttons.
    void Show(const Engine::ControllerState& state);

private:
    void Awake() override;

    ControllerLook _look;
    Engine::Handle<Engine::Node> _trigger;
    Engine::Handle<Engine::Node> _grip;
    Engine::Handle<Engine::Node> _thumbstick;
    std::array<Engine::Handle<Engine::Node>, 3> _buttons;
};

} // namespace ViviruZI::XR
