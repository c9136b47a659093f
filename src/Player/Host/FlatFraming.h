#pragma once

#include "Engine/Scene/Handle.h"

namespace ViviruZI::Player {

class PlayerCameraController;

/// Fits the flat screen to a phone's or a tablet's view, and keeps the view on it.
class FlatFraming {
public:
    /// How far a zoomed view may look past the screen's edge.
    static constexpr float ExtraPanDegrees = 3;

    FlatFraming(PlayerCameraController& look, float sphereRadius);

    void Apply();
    void Release();
    /// Follows the camera's aspect and zoom. True when the screen has changed its shape.
    bool Update();
    bool IsZoomed() const;

private:
    void ApplyLookBounds();

    Engine::Handle<PlayerCameraController> _look;
    float _sphereRadius;
    /// Zero while released.
    float _fitAspect = 0;
    float _fitFov = 0;
};

} // namespace ViviruZI::Player
