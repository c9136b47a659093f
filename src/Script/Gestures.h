#pragma once

#include "Core/Async/Task.h"
#include "Engine/Headset/Simulator/SimulatedHeadset.h"
#include "Script/Target.h"

#include <string>

/// What a user does, as input events and as moves of the simulated head and hand. Each throws `ScriptError` when it
/// cannot be done at all; one that the application ignores has still been done.
namespace ViviruZI::Script::Gestures {

/// A finger, or on a simulated headset the mouse that points the controller.
Task<> Tap(Engine::Vec2 pixel);
Task<> Drag(Engine::Vec2 from, Engine::Vec2 to);

/// Scrolls to the target or turns to it if need be, and gives a passing cover, such as a fade, a moment to go.
Task<> Click(Target target);

Task<> Type(std::string text);

/// Degrees to the right and up: of the head in its room, or of a flat device's camera in the world.
Task<> Look(float yaw, float pitch);
Task<> LookAt(Target target);

Task<> SwitchControllers(bool on);

/// Right and up are positive, from -1 to 1; 0 0 lets the thumbstick go. It stays where it is put until then.
Task<> PushThumbstick(Engine::Hand hand, Engine::Vec2 deflection);
/// Stays held until it is let go.
Task<> HoldButton(Engine::Hand hand, Engine::SimulatedHeadset::Button button, bool held);

} // namespace ViviruZI::Script::Gestures
