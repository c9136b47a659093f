#pragma once

#include "Core/Time/Clock.h"

namespace ViviruZI::Engine {

/// Keeps the figures behind `Time`.
class FrameClock {
public:
    void BeginFrame();
    /// Keeps the time spent in the background out of game time.
    void Resume() { _scaledFrom = Clock::Now(); }

    Duration SinceStartup() const { return Clock::Now() - _startup; }
    Duration UnscaledTime() const { return _frameStart - _startup; }
    Duration UnscaledDelta() const { return _unscaledDelta; }
    Duration ScaledTime() const { return _scaledTime; }
    Duration ScaledDelta() const { return _scaledDelta; }
    long FrameCount() const { return _frameCount; }

private:
    TimePoint _startup = Clock::Now();
    TimePoint _frameStart = _startup;
    TimePoint _scaledFrom = _startup;
    Duration _unscaledDelta{};
    Duration _scaledDelta{};
    Duration _scaledTime{};
    long _frameCount = 0;
};

} // namespace ViviruZI::Engine
