#pragma once

#include "Core/Subscription.h"

#include <chrono>
#include <string>

namespace ViviruZI::Script {

/// Counts frames for the benchmarks, in real time.
class FrameMeter {
public:
    FrameMeter();

    /// "FRAMES-DRAWN LONGEST-MILLISECONDS LATE" from the previous reading, or else the meter's start, until now. A
    /// frame is late when it began more than one and a half frame periods after the one before, so that a display
    /// at the target rate would have shown the previous picture twice.
    std::string TakeReading();

private:
    using RealClock = std::chrono::steady_clock;

    long _drawnBefore = 0;
    RealClock::time_point _frameStart = RealClock::now();
    RealClock::duration _longest{};
    long _late = 0;
    Subscription _frames;
};

} // namespace ViviruZI::Script
