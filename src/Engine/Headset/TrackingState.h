#pragma once

#include "Engine/Math/Geometry.h"

#include <array>
#include <optional>

// Poses are in tracking space: left-handed like the world, with its origin on the floor. The node
// "XR Origin/Camera Offset" places that space in the world.
namespace ViviruZI::Engine {

enum class Hand { Left, Right };

/// A button as this frame sees it.
struct ButtonState {
    bool IsHeld = false;
    bool WasPressedThisFrame = false;
    bool WasReleasedThisFrame = false;

    /// Drivers call this exactly once a frame.
    void Update(bool held)
    {
        WasPressedThisFrame = held && !IsHeld;
        WasReleasedThisFrame = !held && IsHeld;
        IsHeld = held;
    }
};

struct ControllerState {
    bool IsConnected = false;
    bool IsTracked = false;
    /// Where it points from, and where the hand holds it.
    Pose Aim;
    Pose Grip;

    ButtonState Trigger;
    float TriggerValue = 0;
    float GripValue = 0;
    /// Right and up are positive.
    Vec2 Thumbstick{0};
    bool PrimaryButton = false;
    bool SecondaryButton = false;
    bool MenuButton = false;

    std::optional<float> BatteryLevel;
};

/// A bare hand.
struct HandState {
    static constexpr std::size_t JointCount = 26;

    bool IsTracked = false;
    Pose Aim;
    ButtonState Pinch;
    Vec3 PinchPoint{0};
    /// In OpenXR's order: palm, wrist, four for the thumb, then five for each finger, each from the wrist outwards.
    std::array<Vec3, JointCount> Joints{};
};

struct TrackingState {
    Pose Head;
    std::array<ControllerState, 2> Controllers;
    std::array<HandState, 2> Hands;
};

} // namespace ViviruZI::Engine
