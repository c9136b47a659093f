/*
 * Handles boxes, tapered cylinders and balls alike by moving points and rays into a local space
 * where each fits a unit cube around the origin. Distance finds where a ray enters. The two
 * SurfaceAt methods go from a point or from a face and uv to a full surface description, and both
 * end in Describe, which returns to world space. Their uv mappings must stay each other's inverse,
 * as light is stored by one and looked up by the other.
 */
#include "Shape.h"

#include <array>
#include <cmath>

namespace ViviruZI::Rooms {
namespace {

// One side of the unit cube. Right and Down are the directions in which u and v grow across it.
struct FlatFace {
    Vec3 Normal;
    Vec3 Right;
    Vec3 Down;
};

/// A box has all six. A cylinder has the first two and then its round side; a ball is one round face.
const std::array<FlatFace, 6> FlatFaces{{
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
    {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
    {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
}};
constexpr int CylinderSide = 2;
const Bounds UnitBox{Vec3(-0.5F), Vec3(0.5F)};

bool IsRound(ShapeKind kind, int face)
{
    return kind == ShapeKind::Ball || (kind == ShapeKind::Cylinder && face == CylinderSide);
}

int NearestBoxFace(Vec3 local, Vec3 size)
{
    // In metres, as local units are stretched differently along each axis. In a box of 4 by 1 by
    // 1, local (0.45, 0.4, 0) lies 0.2 m below the x face and 0.1 m below the top, so the top is
    // chosen.
    const Vec3 depth = (0.5F - glm::abs(local)) * size;
    if (depth.y <= depth.x && depth.y <= depth.z)
        return local.y > 0 ? 0 : 1;
    if (depth.x <= depth.z)
        return local.x > 0 ? 2 : 3;
    return local.z > 0 ? 4 : 5;
}

/// Where a t² + 2 b t + c turns negative, or Far when that is not ahead.
float EntryRoot(float a, float b, float c)
{
    const float discriminant = b * b - a * c;
    if (discriminant < 0)
        return Far;
    // The smaller root, for a positive a. From inside a ball it is negative and gives Far, so
    // shapes are met only from outside.
    const float root = (-b - std::sqrt(discriminant)) / a;
    return root > 0 ? root : Far;
}

} // namespace

// Columns of `axes` are the shape's full edges, so their lengths are its size; none may be zero,
// or there is no inverse. The material is kept by address and has to outlive the shape.
Shape::Shape(ShapeKind kind, Vec3 centre, const glm::mat3& axes, float taper, const Material& material)
    : _kind(kind),
      _centre(centre),
      _toLocal(glm::inverse(axes)),
      _axes(axes),
      _size(glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2])),
      _taper(taper),
      _material(&material)
{
}

Bounds Shape::Extent() const
{
    // The absolute edges added up enclose the box however it is turned. The small margin allows
    // for rounding.
    const Vec3 half = (glm::abs(_axes[0]) + glm::abs(_axes[1]) + glm::abs(_axes[2])) * 0.5F + 1e-4F;
    return {_centre - half, _centre + half};
}

bool Shape::Contains(Vec3 point) const
{
    const Vec3 local = _toLocal * (point - _centre);
    if (_kind == ShapeKind::Ball)
        return glm::length(local) < 0.5F;
    return UnitBox.Contains(local) && (_kind == ShapeKind::Box || std::hypot(local.x, local.z) < RadiusAt(local.y));
}

float Shape::Distance(const Ray& ray) const
{
    // Left unnormalised on purpose: a distance along the local ray is then the same number as
    // along the world ray.
    const Vec3 direction = _toLocal * ray.Direction;
    const Vec3 origin = _toLocal * (ray.Origin - _centre);
    const float boxEntry = UnitBox.Entry(origin, 1.0F / direction, Far);
    if (_kind == ShapeKind::Box || boxEntry == Far)
        return boxEntry > 0 ? boxEntry : Far;

    // Starting from close by keeps the squares precise for a thin pole that is seen from afar.
    const float skipped = std::max(0.0F, boxEntry - 0.01F);
    const Ray local{origin + direction * skipped, direction};
    const float rest = _kind == ShapeKind::Cylinder
                           ? CylinderDistance(local)
                           : EntryRoot(glm::dot(direction, direction), glm::dot(local.Origin, direction),
                                       glm::dot(local.Origin, local.Origin) - 0.25F);
    return rest == Far ? Far : skipped + rest;
}

int Shape::FaceCount() const
{
    return _kind == ShapeKind::Box ? 6 : _kind == ShapeKind::Cylinder ? 3 : 1;
}

Vec2 Shape::FaceSize(int face) const
{
    // A round face is measured as if unrolled: the circumference, by the pole-to-pole arc for a
    // ball. A ball 1 m across gives about 3.14 by 1.57.
    if (IsRound(_kind, face))
        return {Pi * (_size.x + _size.z) / 2, _kind == ShapeKind::Ball ? Pi * _size.y / 2 : _size.y};
    return {glm::dot(glm::abs(FlatFaces[face].Right), _size), glm::dot(glm::abs(FlatFaces[face].Down), _size)};
}

Surface Shape::SurfaceAt(Vec3 point) const
{
    const Vec3 local = _toLocal * (point - _centre);
    int face = 0;
    if (_kind == ShapeKind::Box) {
        face = NearestBoxFace(local, _size);
    } else if (_kind == ShapeKind::Cylinder) {
        // Depths below the side and below the cap are compared in metres, and the shallower one
        // decides which face the point is on.
        const float belowSide = (RadiusAt(local.y) - std::hypot(local.x, local.z)) * _size.x;
        const float belowCap = (0.5F - std::abs(local.y)) * _size.y;
        face = belowSide < belowCap ? CylinderSide : local.y > 0 ? 0 : 1;
    }
    if (!IsRound(_kind, face)) {
        const FlatFace& flat = FlatFaces[face];
        return Describe(local, face, Vec2(glm::dot(local, flat.Right), glm::dot(local, flat.Down)) + 0.5F);
    }
    // The clamp matters because rounding can put a point just past a pole, where acos would give
    // NaN.
    const float v = _kind == ShapeKind::Ball ? std::acos(std::clamp(2 * local.y, -1.0F, 1.0F)) / Pi : 0.5F - local.y;
    // u is 0.5 towards local -z, and the seam where it jumps from 1 to 0 is at +z. The angle in
    // the other SurfaceAt follows the same convention.
    return Describe(local, face, {std::atan2(local.x, -local.z) / (2 * Pi) + 0.5F, v});
}

Surface Shape::SurfaceAt(int face, Vec2 uv) const
{
    if (!IsRound(_kind, face)) {
        const FlatFace& flat = FlatFaces[face];
        return Describe(flat.Normal * 0.5F + flat.Right * (uv.x - 0.5F) + flat.Down * (uv.y - 0.5F), face, uv);
    }
    const float angle = (uv.x - 0.5F) * 2 * Pi;
    const float height = _kind == ShapeKind::Ball ? std::cos(uv.y * Pi) / 2 : 0.5F - uv.y;
    const float radius = _kind == ShapeKind::Ball ? std::sin(uv.y * Pi) / 2 : RadiusAt(height);
    return Describe({radius * std::sin(angle), height, -radius * std::cos(angle)}, face, uv);
}

float Shape::RadiusAt(float height) const
{
    // From 0.5 at the bottom to 0.5 times the taper at the top. A taper of 0.5 gives 0.375 halfway
    // up.
    return glm::mix(0.5F, 0.5F * _taper, height + 0.5F);
}

float Shape::CylinderDistance(const Ray& local) const
{
    const auto& [origin, direction] = local;
    // A ray going down can enter only by the top cap, and one going up only by the bottom cap.
    const float capHeight = direction.y < 0 ? 0.5F : -0.5F;
    const float toCap = (capHeight - origin.y) / direction.y;
    const Vec3 onCap = local.At(toCap);
    if (toCap > 0 && onCap.x * onCap.x + onCap.z * onCap.z <= RadiusAt(capHeight) * RadiusAt(capHeight))
        return toCap;

    const float radius = RadiusAt(origin.y);
    // How much the radius changes for each unit along the ray. Setting the squared distance from
    // the axis equal to (radius + growth t)² gives the three terms below; with a taper of 1 growth
    // is 0 and they are a plain cylinder's.
    const float growth = (_taper - 1) / 2 * direction.y;
    const float toSide = EntryRoot(direction.x * direction.x + direction.z * direction.z - growth * growth,
                                   origin.x * direction.x + origin.z * direction.z - radius * growth,
                                   origin.x * origin.x + origin.z * origin.z - radius * radius);
    // The equation describes a side without ends, so hits above or below the caps are dropped.
    return toSide != Far && std::abs(local.At(toSide).y) <= 0.5F ? toSide : Far;
}

Surface Shape::Describe(Vec3 local, int face, Vec2 uv) const
{
    Vec3 normal = IsRound(_kind, face) ? local : FlatFaces[face].Normal;
    // The sideways part of `local` is as long as the radius, so this tilts the normal by the slope
    // of the side: upward when the top is narrower, level when the taper is 1.
    if (_kind == ShapeKind::Cylinder && face == CylinderSide)
        normal.y = RadiusAt(local.y) * (1 - _taper) / 2;
    // Multiplying from the left applies the transposed inverse, which keeps normals at right
    // angles to a surface stretched unevenly. Using `_axes` here would tilt them.
    return {_centre + _axes * local, glm::normalize(normal * _toLocal), face, uv};
}

} // namespace ViviruZI::Rooms
