/*
 * Turns the rig's origin 45 degrees towards the push, then waits for the stick to come back. A
 * push of 0.8 turns once, 0.5 changes nothing, and 0.2 readies the next turn.
 */
#include "XR/Rig/VRSnapTurn.h"

#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/Node.h"
#include "XR/Input/ControllerHand.h"

#include <cmath>

namespace ViviruZI::XR {

void VRSnapTurn::Update()
{
    const float push = StrongestThumbstick().x;
    if (!_turnReady) {
        _turnReady = std::abs(push) < DeactivateThreshold;
    } else if (std::abs(push) > ActivateThreshold) {
        _turnReady = false;
        if (auto* origin = Engine::Runtime::Current().RigOrigin())
            origin->SetLocalRotation(origin->LocalRotation() * Engine::Euler(0, std::copysign(SnapAngle, push)));
    }
}

} // namespace ViviruZI::XR
