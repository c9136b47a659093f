/*
 * Reads controllers and bare hands from the current headset, and merges both thumbsticks into one
 * deflection.
 */
#include "XR/Input/ControllerHand.h"

#include "Engine/Headset/Headset.h"

#include <cmath>

namespace ViviruZI::XR {

using namespace Engine;

const char* SideName(ControllerHand hand)
{
    return hand == ControllerHand::Left ? "Left" : "Right";
}

const ControllerState& ControllerOf(ControllerHand hand)
{
    // Static, because the function returns a reference that must outlive the call.
    static const ControllerState absent;
    return Headset::Current() ? Headset::Current()->Controller(hand) : absent;
}

const HandState& BareHandOf(ControllerHand hand)
{
    static const HandState absent;
    return Headset::Current() ? Headset::Current()->TrackedHand(hand) : absent;
}

Vec2 StrongestThumbstick()
{
    const Vec2 left = ControllerOf(ControllerHand::Left).Thumbstick;
    const Vec2 right = ControllerOf(ControllerHand::Right).Thumbstick;
    // Compares sizes but keeps the sign: 0.3 and -0.8 give -0.8. Each axis is chosen separately,
    // so the result can mix both sticks.
    const auto stronger = [](float a, float b) { return std::abs(a) > std::abs(b) ? a : b; };
    return {stronger(left.x, right.x), stronger(left.y, right.y)};
}

} // namespace ViviruZI::XR
