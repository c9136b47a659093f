#pragma once

#include "Lightmaps.h"

#include <optional>

namespace ViviruZI::Rooms {

/// Tells what a camera sees along a ray at one moment.
class Tracer {
public:
    /// Without an offset the vehicle is left out.
    Tracer(const World& world, const Lightmaps& lightmaps, float pixelAngle, std::optional<Vec3> vehicleOffset);

    [[nodiscard]] Vec3 Radiance(const Ray& ray) const;

    /// Holds the vehicle, its shadow and its reflection in the floor: all that differs from a moment without it.
    [[nodiscard]] Bounds VehicleInfluence() const;

private:
    [[nodiscard]] Hit Nearest(const Ray& ray, float limit) const;
    [[nodiscard]] Surface SurfaceOf(const Hit& hit, const Ray& ray) const;
    [[nodiscard]] Vec3 MattRadiance(const Shape& shape, const Surface& surface, const Light& light,
                                    float footprint) const;
    [[nodiscard]] Vec3 Reflection(const Surface& surface, Vec3 direction, float gloss, const Light& light) const;
    [[nodiscard]] float VehicleShade(Vec3 point) const;

    const World& _world;
    const Lightmaps& _lightmaps;
    float _pixelAngle;
    std::optional<Vec3> _vehicleOffset;
};

} // namespace ViviruZI::Rooms
