#pragma once

#include "Engine/Math/Geometry.h"
#include "Engine/Math/Vectors.h"

namespace ViviruZI::Engine {

/// The tangents of the angles from an eye's axis to the edges of its picture; `Left` and `Down` are negative.
struct EyeFrustum {
    /// The depth range, in metres from the eye.
    static constexpr float Near = 0.01f;
    static constexpr float Far = 1000.0f;

    float Left = -1;
    float Right = 1;
    float Down = -1;
    float Up = 1;

    static EyeFrustum Symmetric(float verticalDegrees, PixelSize picture);

    Mat4 Projection() const;

    /// The unit direction, in the eye's space, that a pixel of the picture shows.
    Vec3 DirectionThrough(Vec2 pixel, PixelSize picture) const;
};

/// One picture that a headset wants drawn.
struct EyeTarget {
    /// 0 for the left eye, 1 for the right.
    int EyeIndex = 0;
    /// In tracking space.
    Pose EyePose;
    EyeFrustum Frustum;
    /// With a depth and stencil attachment. It is given sRGB values, which it must store unconverted.
    unsigned Framebuffer = 0;
    PixelSize Size{0};
};

} // namespace ViviruZI::Engine
