/*
 * Picks a reference space once, at construction, and keeps a movable origin within it. An OpenXR
 * space has its offset fixed when it is made, so recentring and resetting both change `_origin`
 * and then create the space anew; the handle from `Get` changes with them.
 */
#include "Engine/Headset/OpenXr/TrackingSpace.h"

#include "Engine/Math/Rotations.h"

#include <algorithm>

namespace ViviruZI::Engine::OpenXr {

namespace {

constexpr auto LocalFloorSpace = static_cast<XrReferenceSpaceType>(1000426000);
/// For a runtime that does not know where the floor is.
constexpr float AssumedEyeHeight = 1.6f;

/// The local floor comes first because, unlike the stage, it follows the user's recentring gesture.
XrReferenceSpaceType BestSpace(const Session& session)
{
    const auto offered = Enumerate("list its spaces", XR_REFERENCE_SPACE_TYPE_LOCAL,
                                   [&](auto... list) { return xrEnumerateReferenceSpaces(session.Get(), list...); });
    for (const XrReferenceSpaceType type : {LocalFloorSpace, XR_REFERENCE_SPACE_TYPE_STAGE})
        if (std::ranges::count(offered, type))
            return type;
    return XR_REFERENCE_SPACE_TYPE_LOCAL;
}

} // namespace

TrackingSpace::TrackingSpace(const Session& session)
    : _session(session), _type(BestSpace(session)), _head(Create(XR_REFERENCE_SPACE_TYPE_VIEW, {}))
{
    Reset();
}

void TrackingSpace::CenterOn(const Pose& head)
{
    // The head's pose is relative to the present origin, so its offset is turned by the old
    // rotation, which the next line replaces. Height is left out to keep the origin on the floor.
    _origin.Position += _origin.Rotation * Vec3(head.Position.x, 0, head.Position.z);
    // Only the yaw is kept, or a tilted head would tilt the floor.
    _origin.Rotation = Euler(0, EulerAngles(_origin.Rotation * head.Rotation).y);
    _space = Create(_type, _origin);
}

void TrackingSpace::Reset()
{
    // A head at height 0 in the plain local space reads as 1.6 here.
    _origin = {{0, _type == XR_REFERENCE_SPACE_TYPE_LOCAL ? -AssumedEyeHeight : 0, 0}};
    _space = Create(_type, _origin);
}

Owned<XrSpace> TrackingSpace::Create(XrReferenceSpaceType type, const Pose& origin) const
{
    const XrReferenceSpaceCreateInfo info{XR_TYPE_REFERENCE_SPACE_CREATE_INFO, nullptr, type, ToXr(origin)};
    return Make("create a space", xrDestroySpace, xrCreateReferenceSpace, _session.Get(), &info);
}

} // namespace ViviruZI::Engine::OpenXr
