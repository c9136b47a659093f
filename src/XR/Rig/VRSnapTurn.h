#pragma once

#include "Engine/Scene/Component.h"

namespace ViviruZI::XR {

/// Turns the rig by one step for each sideways push of a thumbstick.
class VRSnapTurn : public Engine::Component {
public:
    static constexpr float SnapAngle = 45;
    static constexpr float ActivateThreshold = 0.7f;
    static constexpr float DeactivateThreshold = 0.3f;

private:
    void Update() override;

    bool _turnReady = true;
};

} // namespace ViviruZI::XR
