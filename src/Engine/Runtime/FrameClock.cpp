#include "Engine/Runtime/FrameClock.h"

#include <algorithm>
#include <utility>

namespace ViviruZI::Engine {

void FrameClock::BeginFrame()
{
    constexpr Duration LongestStep = FromSeconds(1.0 / 3);
    const TimePoint now = Clock::Now();
    _unscaledDelta = now - std::exchange(_frameStart, now);
    _scaledDelta = std::min(now - std::exchange(_scaledFrom, now), LongestStep);
    _scaledTime += _scaledDelta;
    ++_frameCount;
}

} // namespace ViviruZI::Engine
