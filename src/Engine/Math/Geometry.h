/*
 * Small value types for flat layout and for rays and poses in space; edges, centres and points
 * along a ray are computed on each call.
 */
#pragma once

#include "Engine/Math/Vectors.h"

#include <optional>

namespace ViviruZI::Engine {

/// An upright rectangle whose (X, Y) is its top-left corner.
struct Rect {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;

    float Right() const { return X + Width; }
    float Bottom() const { return Y + Height; }
    Vec2 Position() const { return {X, Y}; }
    Vec2 Size() const { return {Width, Height}; }
    Vec2 Center() const { return {X + Width / 2, Y + Height / 2}; }
    // The right and bottom edges are left out, so rectangles side by side do not both contain a
    // point of the shared edge, and an empty one contains nothing.
    bool Contains(Vec2 point) const { return point.x >= X && point.x < Right() && point.y >= Y && point.y < Bottom(); }
    bool operator==(const Rect&) const = default;
};

struct Ray {
    Vec3 Origin{0};
    Vec3 Direction{0, 0, 1};

    Vec3 At(float distance) const { return Origin + Direction * distance; }
};

struct Pose {
    Vec3 Position{0};
    Quat Rotation{1, 0, 0, 0};

    Vec3 Forward() const { return Rotation * Axis::Forward; }
    bool operator==(const Pose&) const = default;
};

} // namespace ViviruZI::Engine
