/*
 * Takes the time from an injected clock if one is set, otherwise from the standard clocks.
 */
#include "Core/Time/Clock.h"

#include <atomic>

namespace ViviruZI::inline Core::Clock {
namespace {
std::atomic<const IClock*> injected = nullptr;
}

TimePoint Now()
{
    // Read once, so that a concurrent Use cannot change the pointer between test and call.
    const IClock* clock = injected;
    return clock ? clock->Now() : std::chrono::steady_clock::now();
}

std::chrono::system_clock::time_point WallTime()
{
    const IClock* clock = injected;
    return clock ? clock->WallTime() : std::chrono::system_clock::now();
}

const IClock* Use(const IClock* clock)
{
    // Only the pointer is kept, so the clock must outlive its use here.
    return injected.exchange(clock);
}

} // namespace ViviruZI::inline Core::Clock
