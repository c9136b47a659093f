#pragma once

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

} // namespace ViviruZI::Engine::Time
