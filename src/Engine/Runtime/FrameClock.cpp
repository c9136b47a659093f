#include "Engine/Runtime/FrameClock.h"

#include <algorithm>
#include <utility>

namespace ViviruZI::Engine {

void FrameClock::BeginFrame(TimePoint start)
{
    constexpr Duration LongestStep = FromSeconds(1.0 / 3);
    start = std::max(start, _frameStart);
    _unscaledDelta = start - std::exchange(_frameStart, start);
    // The return to the foreground may come after the tick of the frame that follows it.
    const TimePoint from = std::exchange(_scaledFrom, std::max(start, _scaledFrom));
    _scaledDelta = std::clamp(start - from, Duration::zero(), LongestStep);
    _scaledTime += _scaledDelta;
    ++_frameCount;
    _inFrame = true;
}

} // namespace ViviruZI::Engine
