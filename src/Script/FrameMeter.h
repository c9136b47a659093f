#pragma once

#include "Core/Subscription.h"

#include <chrono>
#include <string>

namespace ViviruZI::Script {

/// Counts frames for the benchmarks, in real time.
class FrameMeter {
public:
    FrameMeter();

    /// "FRAMES-DRAWN LONGEST-MILLISECONDS" from the previous reading, or else the meter's start, until now.
    std::string TakeReading();

private:
    using RealClock = std::chrono::steady_clock;

    long _drawnBefore = 0;
    RealClock::time_point _frameStart = RealClock::now();
    RealClock::duration _longest{};
    Subscription _frames;
};

} // namespace ViviruZI::Script
