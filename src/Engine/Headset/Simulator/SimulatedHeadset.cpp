/*
 * Turns the wishes of mouse, keys and scripts into the tracking state that a real headset would
 * report. The setters only store values; `BeginFrame` lets the controls act, applies a pending
 * recentring and then has `Track` rebuild the head, controllers and hands from what is stored.
 * Poses are computed in tracking space, so world points are converted on their way in.
 */
#include "Engine/Headset/Simulator/SimulatedHeadset.h"

#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Math/Scalars.h"
#include "Engine/Scene/Node.h"

namespace ViviruZI::Engine {

namespace {

/// From the eyes to the right hand, which is just inside the window's lower edge.
const Vec3 HandOffset{0.17f, -0.22f, 0.38f};
/// Below anything that is meant to be pointed at.
constexpr float RestingPitch = 35;

// The parent of the camera's node stands for tracking space. Without a main camera or a parent,
// world and tracking space are taken to be the same.
Vec3 ToTrackingSpace(Vec3 worldPoint)
{
    const Node* space = Camera::Main() ? Camera::Main()->GetNode().Parent() : nullptr;
    return space ? space->InverseTransformPoint(worldPoint) : worldPoint;
}

float SideOf(Hand hand)
{
    return hand == Hand::Right ? 1 : -1;
}

/// A flat hand, palm down behind the point that it aims from, whose thumb meets the forefinger in a pinch.
void PoseJoints(HandState& state, Hand hand)
{
    constexpr std::size_t ThumbTip = 5;
    constexpr std::size_t ForefingerTip = 10;
    std::size_t next = 0;
    // `across` is mirrored for the left hand, and `along` runs forwards from the aim's position,
    // so negative values lie behind it.
    const auto add = [&](float across, float along) {
        state.Joints[next++] = state.Aim.Position + state.Aim.Rotation * Vec3(across * SideOf(hand), 0, along);
    };
    add(0.03f, -0.11f);
    add(0.03f, -0.17f);
    // Fills joints 2 to 5. The last is the thumb's tip, at 0.005 - 0.042 = -0.037 across and -0.15
    // + 0.084 = -0.066 along.
    for (const float joint : {0.0f, 1.0f, 2.0f, 3.0f})
        add(0.005f - 0.014f * joint, -0.15f + 0.028f * joint);
    // Four fingers of five joints fill 6 to 25, which completes the 26. The forefinger comes
    // first, so its tip is joint 10 and lies exactly at the aim's position.
    for (const float finger : {0.0f, 1.0f, 2.0f, 3.0f})
        for (const float along : {-0.15f, -0.08f, -0.045f, -0.02f, 0.0f})
            add(0.02f * finger, along);
    if (state.Pinch.IsHeld)
        state.Joints[ThumbTip] = state.Joints[ForefingerTip];
    state.PinchPoint = (state.Joints[ThumbTip] + state.Joints[ForefingerTip]) / 2.0f;
}

} // namespace

SimulatedHeadset::SimulatedHeadset(Window& window, const Input& input) : _controls(*this, input), _display(window)
{
    // Gives the tracking state valid poses before the first frame begins.
    Track();
}

SimulatedHeadset* SimulatedHeadset::Current()
{
    return dynamic_cast<SimulatedHeadset*>(Headset::Current());
}

void SimulatedHeadset::Look(float yaw, float pitch)
{
    _yaw = WrapDegrees(yaw);
    _pitch = std::clamp(pitch, -90.0f, 90.0f);
}

void SimulatedHeadset::LookAt(Vec3 worldPoint)
{
    const Vec3 angles = EulerAngles(LookRotation(ToTrackingSpace(worldPoint) - _headPosition));
    // A positive angle about x looks down, whereas `Look` takes degrees up.
    Look(angles.y, -angles.x);
}

void SimulatedHeadset::AimAt(std::optional<Vec3> worldPoint)
{
    // Converted once, at the call: if the camera's parent moves later, the aim moves along with
    // it.
    _aimPoint = worldPoint ? std::optional(ToTrackingSpace(*worldPoint)) : std::nullopt;
}

void SimulatedHeadset::SetButton(Hand hand, Button button, bool held)
{
    HeldControls& controls = _controllers[Index(hand)];
    switch (button) {
    case Button::Trigger: controls.Trigger = held; break;
    case Button::Grip: controls.Grip = held; break;
    case Button::Primary: controls.Primary = held; break;
    case Button::Secondary: controls.Secondary = held; break;
    case Button::Menu: controls.Menu = held; break;
    }
}

void SimulatedHeadset::BeginFrame()
{
    _controls.Update();
    // Taking the request clears it, so one call recentres once. It is applied after the controls
    // have moved the head, and so overrides this frame's steps and turn.
    const bool recenter = std::exchange(_recenterRequested, false);
    if (recenter) {
        // Eye height and pitch survive a recentring; place and yaw do not.
        _headPosition = {0, _headPosition.y, 0};
        _yaw = 0;
        _aimPoint.reset();
    }
    Track();
    // Raised after `Track`, so that listeners already read the recentred poses.
    if (recenter)
        OnRecentered.Raise();
}

void SimulatedHeadset::Track()
{
    _tracking.Head = {_headPosition, Euler(-_pitch, _yaw)};
    for (const Hand hand : {Hand::Left, Hand::Right}) {
        const bool isPointing = hand == _pointingHand;
        const Pose aim = AimOf(hand);

        const HeldControls& held = _controllers[Index(hand)];
        ControllerState& controller = _tracking.Controllers[Index(hand)];
        controller.IsConnected = controller.IsTracked = _controllersOn;
        controller.Aim = aim;
        controller.Grip = {aim.Position - aim.Forward() * 0.05f, aim.Rotation};
        // Updated even with the controllers off: switching them off while the trigger is held then
        // still reports a release. The pointing hand's trigger and the one from `SetButton` each
        // suffice to hold it.
        controller.Trigger.Update(_controllersOn && ((isPointing && _trigger) || held.Trigger));
        controller.TriggerValue = controller.Trigger.IsHeld ? 1 : 0;
        controller.GripValue = _controllersOn && held.Grip ? 1 : 0;
        controller.Thumbstick = _controllersOn ? held.Thumbstick : Vec2(0);
        controller.PrimaryButton = _controllersOn && held.Primary;
        controller.SecondaryButton = _controllersOn && held.Secondary;
        controller.MenuButton = _controllersOn && held.Menu;
        controller.BatteryLevel = _controllersOn ? std::optional(0.8f) : std::nullopt;

        HandState& bare = _tracking.Hands[Index(hand)];
        bare.IsTracked = _handsRaised && !_controllersOn;
        bare.Aim = aim;
        // The pinch and the aim must be set before `PoseJoints`, which reads both.
        bare.Pinch.Update(bare.IsTracked && isPointing && _trigger);
        if (bare.IsTracked)
            PoseJoints(bare, hand);
    }
}

Pose SimulatedHeadset::AimOf(Hand hand) const
{
    // Turned by yaw alone, so the hands stay put when the user looks up or down. With the head at
    // (0, 1.6, 0) and yaw 0, the right hand is at (0.17, 1.38, 0.38).
    const Vec3 position = _headPosition + Euler(0, _yaw) * (HandOffset * Vec3(SideOf(hand), 1, 1));
    if (hand == _pointingHand && _aimPoint)
        return {position, LookRotation(*_aimPoint - position)};
    return {position, Euler(RestingPitch, _yaw)};
}

} // namespace ViviruZI::Engine
