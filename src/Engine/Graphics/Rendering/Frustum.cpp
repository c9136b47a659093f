/*
 * Turns a vertical field of view into edge tangents, and those into a projection matrix or a ray
 * through a pixel.
 */
#include "Engine/Graphics/Rendering/Frustum.h"

#include "Engine/Math/Scalars.h"

#include <glm/ext/matrix_clip_space.hpp>

namespace ViviruZI::Engine {

EyeFrustum EyeFrustum::Symmetric(float verticalDegrees, PixelSize picture)
{
    const float up = std::tan(verticalDegrees / 2 * DegreesToRadians);
    // At 90 degrees `up` is 1, and a 1600 by 800 picture gives `right` 2.
    const float right = up * static_cast<float>(picture.x) / static_cast<float>(picture.y);
    return {-right, right, -up, up};
}

Mat4 EyeFrustum::Projection() const
{
    // The one place where our left-handed space meets OpenGL's, whose eye looks along -z.
    Mat4 projection = glm::frustumRH_NO(Left * Near, Right * Near, Down * Near, Up * Near, Near, Far);
    // Negating the z column sends depths `Near` and `Far` to -1 and 1.
    projection[2] = -projection[2];
    return projection;
}

Vec3 EyeFrustum::DirectionThrough(Vec2 pixel, PixelSize picture) const
{
    return Normalized(Vec3(glm::mix(Vec2(Left, Up), Vec2(Right, Down), pixel / Vec2(picture)), 1));
}

} // namespace ViviruZI::Engine
