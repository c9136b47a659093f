#pragma once

#include "Engine/Runtime/Time.h"

namespace ViviruZI::XR {

/// Real time since an earlier reading of `Time::UnscaledTime`.
inline float SecondsSince(float start)
{
    return Engine::Time::UnscaledTime() - start;
}

/// Allows for the rounding of both readings, so that a span of exactly `seconds` counts.
inline bool HasElapsed(float seconds, float start)
{
    return SecondsSince(start) >= seconds - 1e-4f;
}

} // namespace ViviruZI::XR
