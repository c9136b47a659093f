/*
 * Holds what the other OpenXR sources share: turning failed results into exceptions, converting
 * poses between the two coordinate systems, and locating one space within another.
 */
#include "Engine/Headset/OpenXr/OpenXrApi.h"

#include <fmt/format.h>
#include <openxr/openxr_reflection.h>

namespace ViviruZI::Engine::OpenXr {

namespace {

std::string NameOf(XrResult result)
{
    // The OpenXR headers list each result, and the macro makes a case of each. Values they don't
    // know fall through to the number.
    switch (result) {
#define NAME_CASE(name, value)                                                                                         \
    case name: return #name;
        XR_LIST_ENUM_XrResult(NAME_CASE)
#undef NAME_CASE
    }
    return fmt::format("error {}", static_cast<int>(result));
}

} // namespace

void Check(XrResult result, std::string_view action)
{
    if (XR_FAILED(result))
        throw std::runtime_error(fmt::format("OpenXR could not {} ({}).", action, NameOf(result)));
}

Pose FromXr(const XrPosef& pose)
{
    const auto& [turn, place] = pose;
    // Mirroring z negates the turns about x and y but keeps the one about z. A place of (1, 2, -3)
    // becomes (1, 2, 3).
    return {{place.x, place.y, -place.z}, {turn.w, -turn.x, -turn.y, turn.z}};
}

XrPosef ToXr(const Pose& pose)
{
    const auto& [place, turn] = pose;
    return {{-turn.x, -turn.y, turn.z, turn.w}, {place.x, place.y, -place.z}};
}

std::optional<Pose> Locate(XrSpace space, XrSpace base, XrTime time)
{
    XrSpaceLocation location{XR_TYPE_SPACE_LOCATION};
    Check(xrLocateSpace(space, base, time, &location), "locate the head or a hand");
    if (!(location.locationFlags & XR_SPACE_LOCATION_ORIENTATION_VALID_BIT))
        return std::nullopt;
    // A headset that only senses rotation still gives a pose, placed at the origin of `base`.
    if (!(location.locationFlags & XR_SPACE_LOCATION_POSITION_VALID_BIT))
        location.pose.position = {};
    return FromXr(location.pose);
}

} // namespace ViviruZI::Engine::OpenXr
