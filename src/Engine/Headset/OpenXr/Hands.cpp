/*
 * Turns the joints that the runtime reports for each bare hand into a pinch, a pinch point and an
 * aiming ray. The constructor creates one tracker per hand, or none where hands are not tracked,
 * and then Update has nothing to loop over and leaves the hands alone.
 */
#include "Engine/Headset/OpenXr/Hands.h"

#include "Engine/Math/Rotations.h"

namespace ViviruZI::Engine::OpenXr {

namespace {

// Joints are stored under the runtime's own joint numbers, so both arrays must have the same
// length.
static_assert(HandState::JointCount == XR_HAND_JOINT_COUNT_EXT);

// In metres. The gap between the two keeps a pinch from flickering: fingers 0.03 apart hold a
// pinch that has begun, but do not begin one.
constexpr float PinchClosesAt = 0.02f;
constexpr float PinchOpensAt = 0.035f;
/// From the eyes to the right shoulder.
const Vec3 ShoulderOffset{0.15f, -0.2f, -0.1f};

} // namespace

Hands::Hands(const Session& session)
{
    if (!session.TracksHands())
        return;
    _locateJoints = session.Function<PFN_xrLocateHandJointsEXT>("xrLocateHandJointsEXT");
    // Left comes first, so tracker 0 matches side 0 in Update.
    for (const XrHandEXT hand : {XR_HAND_LEFT_EXT, XR_HAND_RIGHT_EXT}) {
        const XrHandTrackerCreateInfoEXT info{XR_TYPE_HAND_TRACKER_CREATE_INFO_EXT, nullptr, hand,
                                              XR_HAND_JOINT_SET_DEFAULT_EXT};
        _trackers.push_back(
            Make("track the hands", session.Function<PFN_xrDestroyHandTrackerEXT>("xrDestroyHandTrackerEXT"),
                 session.Function<PFN_xrCreateHandTrackerEXT>("xrCreateHandTrackerEXT"), session.Get(), &info));
    }
}

void Hands::Update(TrackingState& tracking, XrSpace base, XrTime time) const
{
    for (std::size_t side = 0; side < _trackers.size(); ++side) {
        HandState& hand = tracking.Hands[side];
        hand.IsTracked = !tracking.Controllers[side].IsTracked && LocateJoints(side, hand, base, time);
        const Vec3 thumb = hand.Joints[XR_HAND_JOINT_THUMB_TIP_EXT];
        const Vec3 forefinger = hand.Joints[XR_HAND_JOINT_INDEX_TIP_EXT];
        const float pinchesAt = hand.Pinch.IsHeld ? PinchOpensAt : PinchClosesAt;
        // Also runs for an untracked hand, so that a pinch is let go when the hand is lost or
        // takes up a controller.
        hand.Pinch.Update(hand.IsTracked && glm::distance(thumb, forefinger) < pinchesAt);
        if (!hand.IsTracked)
            continue;

        // From the shoulder through the knuckle, which stays where it is during a pinch.
        const Quat body = Euler(0, EulerAngles(tracking.Head.Rotation).y);
        // The offset is for the right side; for the left its x is mirrored, from 0.15 to -0.15.
        const Vec3 shoulder = tracking.Head.Position + body * (ShoulderOffset * Vec3(side == 0 ? -1 : 1, 1, 1));
        const Vec3 knuckle = hand.Joints[XR_HAND_JOINT_INDEX_PROXIMAL_EXT];
        hand.Aim = {knuckle, LookRotation(knuckle - shoulder)};
        hand.PinchPoint = (thumb + forefinger) / 2.0f;
    }
}

bool Hands::LocateJoints(std::size_t side, HandState& hand, XrSpace base, XrTime time) const
{
    std::array<XrHandJointLocationEXT, HandState::JointCount> joints{};
    XrHandJointLocationsEXT result{XR_TYPE_HAND_JOINT_LOCATIONS_EXT, nullptr, XR_FALSE, joints.size(), joints.data()};
    const XrHandJointsLocateInfoEXT info{XR_TYPE_HAND_JOINTS_LOCATE_INFO_EXT, nullptr, base, time};
    if (XR_FAILED(_locateJoints(_trackers[side].get(), &info, &result)) || !result.isActive)
        return false;
    for (std::size_t joint = 0; joint < joints.size(); ++joint)
        hand.Joints[joint] = FromXr(joints[joint].pose).Position;
    return true;
}

} // namespace ViviruZI::Engine::OpenXr
