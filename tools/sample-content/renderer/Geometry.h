#pragma once

#include <glm/glm.hpp>

#include <algorithm>
#include <limits>
#include <numbers>

/// Space is the player's: +x right, +y up, +z forward, in metres.
namespace ViviruZI::Rooms {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;

inline constexpr float Pi = std::numbers::pi_v<float>;
inline constexpr float Far = std::numeric_limits<float>::max();

struct Ray {
    Vec3 Origin;
    Vec3 Direction;

    [[nodiscard]] Vec3 At(float distance) const { return Origin + Direction * distance; }
};

struct Bounds {
    Vec3 Min{Far};
    Vec3 Max{-Far};

    void Include(const Bounds& other)
    {
        Min = glm::min(Min, other.Min);
        Max = glm::max(Max, other.Max);
    }

    [[nodiscard]] bool Contains(Vec3 point) const
    {
        return glm::all(glm::lessThanEqual(Min, point)) && glm::all(glm::lessThanEqual(point, Max));
    }

    [[nodiscard]] float Area() const
    {
        const Vec3 size = Max - Min;
        return 2 * (size.x * size.y + size.y * size.z + size.z * size.x);
    }

    /// How far along a ray the box begins, or Far when the ray does not reach it within `limit`.
    [[nodiscard]] float Entry(Vec3 origin, Vec3 inverseDirection, float limit) const
    {
        const Vec3 a = (Min - origin) * inverseDirection;
        const Vec3 b = (Max - origin) * inverseDirection;
        const float entry = std::max({std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)});
        const float exit = std::min({std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z), limit});
        return entry <= exit && exit > 0 ? entry : Far;
    }
};

/// Scatters a number over [0, 1). Pictures are the same on every run, whichever thread draws which part.
inline float Scatter(unsigned value)
{
    value = (value ^ (value >> 16)) * 0x7feb352dU;
    value = (value ^ (value >> 15)) * 0x846ca68bU;
    return static_cast<float>((value ^ (value >> 16)) >> 8) / (1 << 24);
}

} // namespace ViviruZI::Rooms
