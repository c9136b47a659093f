#pragma once

#include "Engine/Math/Vectors.h"

namespace ViviruZI::Engine {

/// The tangents of the angles from an eye's axis to the edges of its picture; `Left` and `Down` are negative.
struct EyeFrustum {
    float Left = -1;
    float Right = 1;
    float Down = -1;
    float Up = 1;

    static EyeFrustum Symmetric(float verticalDegrees, PixelSize picture);

    Mat4 Projection() const;

    /// The unit direction, in the eye's space, that a pixel of the picture shows.
    Vec3 DirectionThrough(Vec2 pixel, PixelSize picture) const;
};

} // namespace ViviruZI::Engine
