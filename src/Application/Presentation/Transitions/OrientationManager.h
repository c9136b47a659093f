#pragma once

#include "Core/Async/Task.h"

/// The menu is upright on a phone and sideways on a tablet; the player is always sideways.
namespace ViviruZI::Application::OrientationManager {

void ApplyDefaultOrientation();
void ForcePortrait();
void ForceLandscape();

/// Completes a few frames after the screen has taken the shape that was last forced, or after a second when it does
/// not.
Task<> WaitForOrientationChangeAsync(CancellationToken token = {});

/// How the device is held; false unless the accelerometer is on.
bool IsPhysicallyLandscape();
void EnableAccelerometer();
void DisableAccelerometer();

} // namespace ViviruZI::Application::OrientationManager
