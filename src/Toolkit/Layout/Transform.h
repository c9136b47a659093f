#pragma once

#include "Toolkit/Geometry.h"

#include <optional>

namespace ViviruZI::Toolkit {

class Element;

/// An affine map between the coordinates of elements. Nearly all are plain shifts, which cost no matrix arithmetic.
class Transform {
public:
    Transform() = default;
    explicit Transform(Vec2 shift) : _shift(shift) {}
    explicit Transform(const Engine::Mat4& matrix) : _matrix(matrix) {}

    /// From an element to its parent, by the style as last refreshed.
    static Transform ToParent(const Element& element);
    static Transform ToPanel(const Element& element);

    bool IsShift() const { return !_matrix; }
    /// Only of a plain shift.
    Vec2 Shift() const { return _shift; }
    Engine::Mat4 Matrix() const;

    /// First `inner`, then this.
    Transform operator*(const Transform& inner) const;
    /// Of a map that collapses its space, one that gives no finite points.
    Transform Inverse() const;

    Vec3 Apply(Vec3 point) const;
    Vec3 ApplyToVector(Vec3 vector) const;
    Ray ApplyToRay(const Ray& ray) const { return {Apply(ray.Origin), ApplyToVector(ray.Direction)}; }
    /// The upright bounds of a mapped rectangle, seen straight on.
    Rect Bounds(const Rect& rect) const;
    /// The point of the source's plane that lands straight before or behind `point`.
    Vec2 Unproject(Vec2 point) const;

private:
    Vec2 _shift{0};
    std::optional<Engine::Mat4> _matrix;
};

} // namespace ViviruZI::Toolkit
