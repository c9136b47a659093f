#pragma once

#include "Engine/Scene/Node.h"
#include "XR/Input/ControllerHand.h"

#include <optional>

namespace ViviruZI::XR::PicoXR {

/// The G3 tracks only how its controller is turned, so this places it where an arm would hold it.
class PicoG3ArmModel : public Engine::Component {
public:
    enum class Mode {
        /// From a shoulder on a body that follows the head's larger turns.
        BodyAnchored,
        /// On a sphere around a point below the head.
        ControllerSphere
    };

    explicit PicoG3ArmModel(ControllerHand hand, Mode mode = Mode::BodyAnchored) : _hand(hand), _mode(mode) {}

private:
    void Start() override;
    void LateUpdate() override;
    /// False until a plug-in has said that this is a G3. On any other headset the component disables itself.
    bool PassesGate();
    float FollowHeadYaw();

    ControllerHand _hand;
    Mode _mode;
    Engine::Handle<Engine::Node> _head;
    std::optional<float> _bodyYaw;
    bool _gateResolved = false;
};

} // namespace ViviruZI::XR::PicoXR
