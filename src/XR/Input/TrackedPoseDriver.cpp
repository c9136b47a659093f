/*
 * Copies a tracked pose into the node's local pose on enabling and at each update, taking rotation
 * and position from separately chosen sources.
 */
#include "XR/Input/TrackedPoseDriver.h"

#include "Engine/Scene/Node.h"

namespace ViviruZI::XR {

void TrackedPoseDriver::Update()
{
    GetNode().SetLocalRotation(PoseFrom(RotationSource).Rotation);
    if (!IsRotationOnly)
        GetNode().SetLocalPosition(PoseFrom(PositionSource).Position);
}

const Engine::Pose& TrackedPoseDriver::PoseFrom(PoseSource source) const
{
    // Both sources give a bare hand's aim; they differ only for a controller.
    if (_tool == HandTool::BareHand)
        return BareHandOf(_hand).Aim;
    return source == PoseSource::Pointer ? ControllerOf(_hand).Aim : ControllerOf(_hand).Grip;
}

} // namespace ViviruZI::XR
