#pragma once

#include "Engine/Input/Input.h"
#include "Engine/Math/Rotations.h"
#include "Engine/Scene/Node.h"

#include <algorithm>

namespace ViviruZI::DevTools {

/// Turns its node while the right mouse button is held.
class DebugCameraController : public Engine::Component {
    /// In degrees to a pixel.
    static constexpr float Sensitivity = 0.2f;
    static constexpr float MaxPitch = 89;

    void Update() override
    {
        const auto& mouse = Engine::Input::Current().Mouse();
        if (!mouse.IsDown(Engine::MouseButton::Right))
            return;
        _yaw += mouse.Delta.x * Sensitivity;
        _pitch = std::clamp(_pitch + mouse.Delta.y * Sensitivity, -MaxPitch, MaxPitch);
        GetNode().SetRotation(Engine::Euler(_pitch, _yaw));
    }

    float _yaw = 0;
    float _pitch = 0;
};

} // namespace ViviruZI::DevTools
