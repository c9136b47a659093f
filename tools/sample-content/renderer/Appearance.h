#pragma once

#include "Shape.h"

namespace ViviruZI::Rooms {

/// The colour of a shape at one place, averaged over `footprint` metres.
Vec3 ColourOf(const Shape& shape, const Surface& surface, float footprint);

/// The light that comes from the sky, without the sun.
Vec3 SkyLight(Vec3 direction);

/// The sky as a camera sees it, with clouds.
Vec3 SkyPicture(Vec3 direction);

/// A ray that leaves a surface without meeting it again.
inline Ray RayFrom(const Surface& surface, Vec3 direction)
{
    return {surface.Point + surface.Normal * 0.001F, direction};
}

} // namespace ViviruZI::Rooms
