#pragma once

#include "Engine/Headset/TrackingState.h"

namespace ViviruZI::XR {

using ControllerHand = Engine::Hand;

inline constexpr ControllerHand BothHands[] = {ControllerHand::Left, ControllerHand::Right};

/// "Left" or "Right".
const char* SideName(ControllerHand hand);

/// Without a headset both read as absent and at rest.
const Engine::ControllerState& ControllerOf(ControllerHand hand);
const Engine::HandState& BareHandOf(ControllerHand hand);

/// Along each axis, the deflection of whichever thumbstick is pushed further; the right one wins a tie.
Engine::Vec2 StrongestThumbstick();

} // namespace ViviruZI::XR
