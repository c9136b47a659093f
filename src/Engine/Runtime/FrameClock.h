#pragma once

#include "Core/Time/Clock.h"

namespace ViviruZI::Engine {

/// Keeps the figures behind `Time`.
class FrameClock {
public:
    /// `start` is the tick that the frame was due at, which may lie a little before the time now.
    void BeginFrame(TimePoint start);
    void EndFrame() { _inFrame = false; }
    /// Keeps the time spent in the background out of game time.
    void Resume() { _scaledFrom = Clock::Now(); }

    Duration SinceStartup() const { return Clock::Now() - _startup; }
    Duration UnscaledTime() const { return _frameStart - _startup; }
    Duration UnscaledDelta() const { return _unscaledDelta; }
    Duration ScaledTime() const { return _scaledTime; }
    Duration ScaledDelta() const { return _scaledDelta; }
    long FrameCount() const { return _frameCount; }
    /// The frame's start while it runs, so that all it animates is taken at one moment; between frames, now.
    TimePoint AnimationTime() const { return _inFrame ? _frameStart : Clock::Now(); }

private:
    TimePoint _startup = Clock::Now();
    TimePoint _frameStart = _startup;
    TimePoint _scaledFrom = _startup;
    Duration _unscaledDelta{};
    Duration _scaledDelta{};
    Duration _scaledTime{};
    long _frameCount = 0;
    bool _inFrame = false;
};

} // namespace ViviruZI::Engine
