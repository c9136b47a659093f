#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace ViviruZI::Engine {

inline constexpr float Pi = 3.14159265f;
inline constexpr float DegreesToRadians = 0.017453292f;
inline constexpr float RadiansToDegrees = 57.29578f;

constexpr float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

/// Interpolates with `t` clamped to 0..1.
constexpr float Lerp(float from, float to, float t)
{
    return from + (to - from) * Clamp01(t);
}

/// The ease-in, ease-out curve over `t` clamped to 0..1.
constexpr float SmoothStep(float t)
{
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}

/// Steps towards `target` by at most `maxStep`, and reaches it exactly.
inline float MoveTowards(float value, float target, float maxStep)
{
    return std::abs(target - value) <= maxStep ? target : value + std::copysign(maxStep, target - value);
}

/// Equal but for the rounding of single-precision arithmetic.
inline bool Approximately(float a, float b)
{
    const float relative = 1e-6f * std::max(std::abs(a), std::abs(b));
    return std::abs(b - a) < std::max(relative, 8 * std::numeric_limits<float>::denorm_min());
}

/// The same direction as an angle in (-180, 180].
inline float WrapDegrees(float degrees)
{
    const float turned = degrees - 360 * std::floor(degrees / 360);
    return turned > 180 ? turned - 360 : turned;
}

} // namespace ViviruZI::Engine
