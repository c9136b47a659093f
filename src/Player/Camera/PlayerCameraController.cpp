/*
 * Each frame advances the zoom, then gathers turns from mouse, touch, gyroscope, spring-back and
 * momentum into one pair of angles, and writes them to the node only when something has turned.
 * The steps share those angles and the momentum, so their order matters: a drag suspends the
 * gyroscope and the automatic motion, and spring-back cancels momentum before it is applied.
 * Setters that change the angles or the bounds stop the momentum and apply the result at once.
 */
#include "Player/Camera/PlayerCameraController.h"

#include "Engine/Device/Device.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Input/Input.h"
#include "Engine/Math/Rotations.h"
#include "Engine/Math/Scalars.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Node.h"
#include "Toolkit/Panels/Pointer.h"

namespace ViviruZI::Player {
namespace {

using namespace Engine;

// In degrees to a pixel.
constexpr float MouseSensitivity = 0.2f;
constexpr float TouchSensitivity = 0.12f;

constexpr float DragThresholdDp = 8;
constexpr float BaselineDpi = 160;
constexpr float MomentumFriction = 10;
constexpr float MomentumMinSpeed = 0.5f;
constexpr float GyroDeadzone = 0.01f;
constexpr float MaxPitch = 89;

float FilterDeadzone(float value, float threshold)
{
    return std::abs(value) > threshold ? value : 0;
}

bool IsTouchOverUI(Vec2 pixel)
{
    return Toolkit::PickAcrossDocuments(Toolkit::PointerAim::AtScreen(pixel)).has_value();
}

// The threshold keeps its physical size across screens: 320 dpi gives 8 * 320 / 160 = 16 pixels. A
// density that is not positive counts as the baseline, which gives 8.
float DragThresholdPixels()
{
    const float dpi = Screen::Current().Dpi();
    return DragThresholdDp * (dpi > 0 ? dpi / BaselineDpi : 1);
}

void SwitchGyroscope(bool on)
{
    if (auto* gyroscope = Device::Current().Gyroscope())
        gyroscope->SetEnabled(on);
}

} // namespace

bool PlayerCameraController::HasGyroscope() const
{
    return Device::Current().Gyroscope() != nullptr;
}

void PlayerCameraController::SetLookEnabled(bool enabled)
{
    _lookEnabled = enabled;
    if (!enabled) {
        _momentum = {};
        _drag.reset();
    }
}

// Negative bounds count as zero, and a zero bound holds its axis straight ahead. The view obeys
// new bounds at once, without waiting for input.
void PlayerCameraController::SetLookBounds(float yawDegrees, float pitchDegrees)
{
    _bounds = glm::max(Vec2(yawDegrees, pitchDegrees), Vec2(0));
    StopAndApply();
}

void PlayerCameraController::ResetRotation()
{
    _angles = {};
    StopAndApply();
}

// Replaces the yaw and keeps the pitch. Without a value the yaw stays too, but the momentum still
// stops.
void PlayerCameraController::ApplyNorthOffset(std::optional<float> degrees)
{
    _angles.x = degrees.value_or(_angles.x);
    StopAndApply();
}

// Starts from the field of view of this moment, so a zoom that interrupts another goes on without
// a jump.
void PlayerCameraController::AnimateFov(float targetFov, float duration)
{
    _fovAnimation = {GetCamera().FieldOfView(), targetFov, duration};
}

// With a bound of 30, a value of 39 is 9 beyond and gives 30 + 9 * (1 - 1/e), about 35.7. The
// curve leaves the bound with a slope of one, so the resistance sets in without a jerk.
float PlayerCameraController::RubberBand(float value, float bound)
{
    const float beyond = std::abs(value) - bound;
    if (beyond <= 0)
        return value;
    if (bound <= 0)
        return 0;
    return std::copysign(bound + OvershootDegrees * (1 - std::exp(-beyond / OvershootDegrees)), value);
}

void PlayerCameraController::Awake()
{
    _gyroEnabled = HasGyroscope();
    _baseFieldOfView = GetCamera().FieldOfView();
    // The angles hold yaw first, hence the swapped axes. Starting from the node's own rotation
    // keeps the first turn from jumping.
    const Vec3 euler = EulerAngles(GetNode().Rotation());
    _angles = {euler.y, euler.x};
}

void PlayerCameraController::OnEnable()
{
    SwitchGyroscope(true);
}

void PlayerCameraController::OnDisable()
{
    // Finished rather than dropped, or the view would stay half zoomed.
    if (const auto animation = std::exchange(_fovAnimation, std::nullopt); animation && !IsDestroyed())
        GetCamera().SetFieldOfView(animation->To);
    SwitchGyroscope(false);
    _momentum = {};
    _drag.reset();
}

void PlayerCameraController::Update()
{
    // Comes before the look check, so a zoom finishes even while looking is disabled.
    StepFov();
    if (!_lookEnabled)
        return;
    // The first source that turns the view wins: touch is not read in a frame that the mouse has
    // turned, nor is the gyroscope below. Spring-back and momentum use |= because they must run in
    // either case.
    bool hasTurned = StepMouse() || StepTouch();
    if (!_drag) {
        hasTurned = hasTurned || StepGyroscope();
        hasTurned |= StepSettle();
        hasTurned |= StepMomentum();
    }
    if (hasTurned)
        ApplyRotation();
}

bool PlayerCameraController::StepMouse()
{
    const auto& mouse = Input::Current().Mouse();
    if (!mouse.IsDown(MouseButton::Right) || glm::dot(mouse.Delta, mouse.Delta) < 0.001f)
        return false;
    _angles -= mouse.Delta * MouseSensitivity;
    return true;
}

bool PlayerCameraController::StepTouch()
{
    const auto& touches = Input::Current().Touches();
    if (touches.size() >= 2) {
        StepPinch(glm::distance(touches[0].Position, touches[1].Position));
        return false;
    }
    // The exchange also ends the pinch. The finger that remains gets no drag, since a drag starts
    // only with a new touch; otherwise lifting one finger would swing the view.
    if (std::exchange(_pinchStartDist, std::nullopt) || touches.empty()) {
        _drag.reset();
        return false;
    }

    const auto& touch = touches.front();
    if (_drag && _drag->TouchId != touch.Id)
        _drag.reset();
    // A touch that begins on the interface never becomes a drag, even if it slides off. A new drag
    // stops the glide, while the end of one leaves the momentum for StepMomentum.
    if (touch.Phase == TouchPhase::Began && !IsTouchOverUI(touch.Position)) {
        _drag = {touch.Id, touch.Position};
        _momentum = {};
    } else if (touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled) {
        _drag.reset();
    }
    return _drag && StepDrag(touch);
}

bool PlayerCameraController::StepDrag(const Touch& touch)
{
    const Vec2 moved = touch.Position - _drag->LastPosition;
    // The last position stays where the finger landed until the threshold is passed, so slow
    // movement adds up.
    if (!_drag->HasPassedThreshold && glm::length(moved) < DragThresholdPixels())
        return false;
    _drag->LastPosition = touch.Position;
    // The frame that passes the threshold only moves the reference point; turning by that distance
    // would make the view jump.
    if (!std::exchange(_drag->HasPassedThreshold, true))
        return false;
    if (glm::dot(moved, moved) <= 0.01f) {
        // A finger that comes to rest before it lifts throws nothing.
        _momentum *= std::max(0.0f, 1 - Time::DeltaTime() * MomentumFriction);
        return false;
    }

    const Vec2 turn = -moved * TouchSensitivity;
    _angles += turn;
    // Momentum is in degrees per second: 10 pixels turn 1.2 degrees, which in 0.02 seconds makes
    // 60. A frame without duration would divide by zero.
    if (Time::DeltaTime() > 0)
        _momentum = turn / Time::DeltaTime();
    return true;
}

bool PlayerCameraController::StepGyroscope()
{
    if (!_gyroEnabled)
        return false;
    // The sensor needs no null check, because the flag is set only when HasGyroscope holds.
    const Vec3 rate = Device::Current().Gyroscope()->Value();
    const Vec2 turning(FilterDeadzone(rate.y, GyroDeadzone), FilterDeadzone(rate.x, GyroDeadzone));
    _angles -= turning * RadiansToDegrees * Time::DeltaTime();
    return turning != Vec2(0);
}

bool PlayerCameraController::StepSettle()
{
    if (!_bounds)
        return false;
    // The bounds lie about zero, so whole turns must come off the yaw before it is compared with
    // them.
    _angles.x = WrapDegrees(_angles.x);
    const Vec2 target = glm::clamp(_angles, -*_bounds, *_bounds);
    if (Approximately(_angles.x, target.x) && Approximately(_angles.y, target.y))
        return false;

    _momentum = {};
    // An exponential share makes the pull independent of the frame rate: two frames of 0.065
    // seconds leave the same half of the distance as one of 0.13. The snap below ends an approach
    // that would otherwise never arrive.
    const float share = 1 - std::exp2(-Time::DeltaTime() / SpringBackHalfLife);
    for (const int axis : {0, 1}) {
        _angles[axis] = Lerp(_angles[axis], target[axis], share);
        if (std::abs(_angles[axis] - target[axis]) < 0.01f)
            _angles[axis] = target[axis];
    }
    return true;
}

bool PlayerCameraController::StepMomentum()
{
    if (glm::length(_momentum) < MomentumMinSpeed)
        return false;
    _angles += _momentum * Time::DeltaTime();
    // The floor of zero matters in frames longer than 0.1 seconds, where a negative factor would
    // throw the view backwards.
    _momentum *= std::max(0.0f, 1 - Time::DeltaTime() * MomentumFriction);
    return true;
}

void PlayerCameraController::StepPinch(float distance)
{
    if (!_pinchStartDist || *_pinchStartDist <= 1) {
        _pinchStartDist = distance;
        _drag.reset();
        _momentum = {};
    } else if (const float growth = distance / *_pinchStartDist - 1; std::abs(growth) > PinchThresholdRatio) {
        // Each step measures from the distance of the last one, so one long pinch can raise
        // several. From 200 pixels, going past 260 zooms in and going below 140 zooms out.
        _pinchStartDist = distance;
        OnPinchZoom.Raise(growth > 0);
    }
}

void PlayerCameraController::StepFov()
{
    if (!_fovAnimation)
        return;
    auto& [from, to, duration, elapsed] = *_fovAnimation;
    elapsed += Time::DeltaTime();
    // What is left is cubed, so the zoom starts fast and ends softly: from 60 to 30 degrees, half
    // the time already reaches 33.75. A duration of zero skips the division and ends at the
    // target.
    const float left = elapsed < duration ? 1 - elapsed / duration : 0;
    GetCamera().SetFieldOfView(Lerp(to, from, left * left * left));
    if (left == 0)
        _fovAnimation.reset();
}

void PlayerCameraController::ApplyRotation()
{
    _angles.y = std::clamp(_angles.y, -MaxPitch, MaxPitch);
    // The banded angles are stored, not just shown, so the next turn starts from what the user
    // sees.
    if (_bounds)
        _angles = {RubberBand(WrapDegrees(_angles.x), _bounds->x), RubberBand(_angles.y, _bounds->y)};
    GetNode().SetRotation(Euler(_angles.y, _angles.x));
}

void PlayerCameraController::StopAndApply()
{
    _momentum = {};
    ApplyRotation();
}

Camera& PlayerCameraController::GetCamera() const
{
    // The node or one of its descendants must carry a camera, active or not, since the result is
    // dereferenced unchecked.
    return *GetNode().GetInChildren<Camera>(Search::IncludeInactive);
}

} // namespace ViviruZI::Player
