/*
 * Suspends a script for some frames, or until a condition holds or its time is up.
 */
#include "Script/Frames.h"

#include "Core/Async/Waits.h"
#include "Engine/Runtime/Runtime.h"

namespace ViviruZI::Script {

Task<> Frames(int count)
{
    Engine::Runtime& runtime = Engine::Runtime::Current();
    // The pause is looked at anew for each frame, so a wait goes on when it changes midway.
    for (; count > 0; --count)
        co_await (runtime.IsPaused() ? Delay(20ms) : runtime.EndOfFrame());
}

Task<bool> HoldsWithin(Duration limit, std::function<bool()> condition)
{
    const TimePoint end = Clock::Now() + limit;
    while (!condition()) {
        if (Clock::Now() >= end)
            co_return false;
        co_await Frames();
    }
    co_return true;
}

} // namespace ViviruZI::Script
