#pragma once

#include "Geometry.h"

#include <cstddef>

namespace ViviruZI::Rooms {

struct Material;

enum class ShapeKind { Box, Cylinder, Ball };

/// A place on a shape. `Uv` runs from the top left of the face as seen from outside.
struct Surface {
    Vec3 Point;
    Vec3 Normal;
    int Face;
    Vec2 Uv;
};

/// A box, upright cylinder or ball of unit size, stretched and turned by three axes.
class Shape {
public:
    /// `taper` is the width of a cylinder's top over that of its base.
    Shape(ShapeKind kind, Vec3 centre, const glm::mat3& axes, float taper, const Material& material);

    [[nodiscard]] const Material& Look() const { return *_material; }
    [[nodiscard]] Bounds Extent() const;
    [[nodiscard]] bool Contains(Vec3 point) const;

    /// Where a ray from outside enters, or Far.
    [[nodiscard]] float Distance(const Ray& ray) const;

    [[nodiscard]] int FaceCount() const;
    [[nodiscard]] Vec2 FaceSize(int face) const;
    [[nodiscard]] Surface SurfaceAt(Vec3 point) const;
    [[nodiscard]] Surface SurfaceAt(int face, Vec2 uv) const;

    /// Numbers the faces of all shapes in one run, for their lightmaps.
    std::size_t FirstFace = 0;

private:
    [[nodiscard]] float RadiusAt(float height) const;
    [[nodiscard]] float CylinderDistance(const Ray& local) const;
    [[nodiscard]] Surface Describe(Vec3 local, int face, Vec2 uv) const;

    ShapeKind _kind;
    Vec3 _centre;
    glm::mat3 _toLocal;
    glm::mat3 _axes;
    Vec3 _size;
    float _taper;
    const Material* _material;
};

} // namespace ViviruZI::Rooms
