#pragma once

#include "Engine/Scene/Component.h"
#include "XR/Input/ControllerHand.h"

namespace ViviruZI::XR {

/// What a hand points with.
enum class HandTool { Controller, BareHand };

/// A controller reports two poses: where it points from, and where it is held.
enum class PoseSource { Pointer, Device };

/// Moves its node, a child of the tracking space, with a controller or a bare hand.
class TrackedPoseDriver : public Engine::Component {
public:
    TrackedPoseDriver(ControllerHand hand, HandTool tool) : _hand(hand), _tool(tool) {}

    HandTool Tool() const { return _tool; }

    PoseSource PositionSource = PoseSource::Pointer;
    PoseSource RotationSource = PoseSource::Pointer;
    /// Leaves the position to somebody else.
    bool IsRotationOnly = false;

private:
    void OnEnable() override { Update(); }
    void Update() override;
    const Engine::Pose& PoseFrom(PoseSource source) const;

    ControllerHand _hand;
    HandTool _tool;
};

} // namespace ViviruZI::XR
