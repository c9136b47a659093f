/*
 * Answers each question about time from the current runtime's frame clock, and falls back to zero,
 * or to the present moment for animations, while no runtime exists.
 */
#include "Engine/Runtime/Time.h"

#include "Engine/Runtime/FrameClock.h"
#include "Engine/Runtime/Runtime.h"

namespace ViviruZI::Engine::Time {

namespace {

float Read(Duration (FrameClock::*figure)() const)
{
    // Narrowed to float only here, on the way out, so the rounding never feeds back into the
    // clock's durations.
    return Runtime::Exists() ? static_cast<float>(ToSeconds((Runtime::Current().GetFrameClock().*figure)())) : 0;
}

} // namespace

float DeltaTime()
{
    return Read(&FrameClock::ScaledDelta);
}

float ScaledTime()
{
    return Read(&FrameClock::ScaledTime);
}

float UnscaledDeltaTime()
{
    return Read(&FrameClock::UnscaledDelta);
}

float UnscaledTime()
{
    return Read(&FrameClock::UnscaledTime);
}

float RealtimeSinceStartup()
{
    return Read(&FrameClock::SinceStartup);
}

long FrameCount()
{
    return Runtime::Exists() ? Runtime::Current().GetFrameClock().FrameCount() : 0;
}

TimePoint AnimationTime()
{
    return Runtime::Exists() ? Runtime::Current().GetFrameClock().AnimationTime() : Clock::Now();
}

} // namespace ViviruZI::Engine::Time
