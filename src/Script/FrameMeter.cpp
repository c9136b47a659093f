/*
 * Each frame start updates the longest gap and the count of late frames, and a reading formats
 * these and sets them back to zero for the next.
 */
#include "Script/FrameMeter.h"

#include "Engine/Runtime/Runtime.h"

#include <fmt/format.h>

namespace ViviruZI::Script {

FrameMeter::FrameMeter()
{
    _frames = Engine::Runtime::Current().OnFrameStart.Subscribe([this] {
        const auto now = RealClock::now();
        const auto length = now - std::exchange(_frameStart, now);
        _longest = std::max(_longest, length);
        // With a period of 16 ms, a gap of 25 ms is late (50 > 48) and one of 24 ms is not.
        if (length * 2 > Engine::Runtime::Current().FramePeriod() * 3)
            ++_late;
    });
}

std::string FrameMeter::TakeReading()
{
    const long drawn = Engine::Runtime::Current().FramesDrawn();
    const std::chrono::duration<double, std::milli> longest = std::exchange(_longest, {});
    return fmt::format("{} {:.1f} {}", drawn - std::exchange(_drawnBefore, drawn), longest.count(),
                       std::exchange(_late, 0));
}

} // namespace ViviruZI::Script
