#pragma once

#include "Core/Event.h"
#include "Engine/Math/Vectors.h"
#include "Engine/Scene/Component.h"

#include <optional>

namespace ViviruZI::Engine {
class Camera;
struct Touch;
} // namespace ViviruZI::Engine

namespace ViviruZI::Player {

/// Turns a phone's or a tablet's camera by finger, right mouse button and gyroscope, with momentum and, within look
/// bounds, a rubber band. Add it to the camera's node.
class PlayerCameraController : public Engine::Component {
public:
    static constexpr float PinchThresholdRatio = 0.3f;
    static constexpr float OvershootDegrees = 9;
    static constexpr float SpringBackHalfLife = 0.13f;

    /// True to zoom in.
    Event<bool> OnPinchZoom;

    bool HasGyroscope() const;
    void SetGyroEnabled(bool enabled) { _gyroEnabled = enabled && HasGyroscope(); }
    void SetLookEnabled(bool enabled);

    /// How far the view may turn from straight ahead, either way.
    void SetLookBounds(float yawDegrees, float pitchDegrees);
    void ClearLookBounds() { _bounds.reset(); }
    void ResetRotation();
    void ApplyNorthOffset(std::optional<float> degrees);

    /// The vertical field of view while not zoomed.
    float BaseFieldOfView() const { return _baseFieldOfView; }
    void AnimateFov(float targetFov, float duration);

    /// Gives way less and less beyond the bound, and never by the whole of `OvershootDegrees`.
    static float RubberBand(float value, float bound);

private:
    struct Drag {
        int TouchId = 0;
        Engine::Vec2 LastPosition{0};
        bool HasPassedThreshold = false;
    };
    struct FovAnimation {
        float From, To, Duration;
        float Elapsed = 0;
    };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Each says whether it has turned the view.
    bool StepMouse();
    bool StepTouch();
    bool StepDrag(const Engine::Touch& touch);
    bool StepGyroscope();
    bool StepSettle();
    bool StepMomentum();

    void StepPinch(float distance);
    void StepFov();
    void ApplyRotation();
    void StopAndApply();
    Engine::Camera& GetCamera() const;

    /// Yaw to the right and pitch downwards, in degrees; the others likewise.
    Engine::Vec2 _angles{0};
    Engine::Vec2 _momentum{0};
    std::optional<Engine::Vec2> _bounds;
    std::optional<Drag> _drag;
    std::optional<float> _pinchStartDist;
    std::optional<FovAnimation> _fovAnimation;
    float _baseFieldOfView = 0;
    bool _gyroEnabled = false;
    bool _lookEnabled = true;
};

} // namespace ViviruZI::Player
