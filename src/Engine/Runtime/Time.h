#pragma once

#include "Core/Time/Clock.h"

/// The frame's time in seconds, from the one `Clock`. All of it reads zero without a runtime.
namespace ViviruZI::Engine::Time {

/// Game time: it stands still during a pause, and a stalled frame adds at most a third of a second.
float DeltaTime();
float ScaledTime();

/// Real time, as it was when this frame began.
float UnscaledDeltaTime();
float UnscaledTime();

/// Real time at this very moment.
float RealtimeSinceStartup();

long FrameCount();

/// What transitions and other animations are drawn at: the tick of the frame while one runs, so that all that moves
/// in it moves together; between frames, and without a runtime, the time now.
TimePoint AnimationTime();

} // namespace ViviruZI::Engine::Time
