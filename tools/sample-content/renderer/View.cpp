/*
 * Turns a place in a flat, spherical or half-spherical picture into a ray from the right eye
 * position, and tells the angle that a pixel covers.
 */
#include "View.h"

#include <cmath>

namespace ViviruZI::Rooms {
namespace {

constexpr float EyeDistance = 0.064F;

// Yaw 0 looks along +z and a quarter turn along +x, while a positive pitch looks up.
Vec3 Towards(float yaw, float pitch)
{
    return {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

} // namespace

Ray View::RayThrough(Vec2 pixel) const
{
    Vec2 place = pixel / Vec2(Size);
    if (Lens == Projection::Flat) {
        const Vec2 offset = (pixel - Vec2(Size) / 2.0F) * PixelAngle();
        const Vec3 right = Towards(Yaw + Pi / 2, 0);
        const Vec3 up = Towards(Yaw, Pitch + Pi / 2);
        return {Position, glm::normalize(Towards(Yaw, Pitch) + right * offset.x - up * offset.y)};
    }

    float eyeOffset = 0;
    if (Stereo) {
        float& packed = Lens == Projection::Sphere ? place.y : place.x;
        const bool rightEye = packed >= 0.5F;
        // Stretches one eye's half to the full range: in a stereo sphere, height 0.75 belongs to
        // the right eye and becomes 0.5.
        packed = packed * 2 - (rightEye ? 1.0F : 0.0F);
        eyeOffset = rightEye ? EyeDistance / 2 : -EyeDistance / 2;
    }
    const Vec3 direction =
        Towards(Yaw + (place.x - 0.5F) * (Lens == Projection::Sphere ? 2 * Pi : Pi), (0.5F - place.y) * Pi);
    // The eyes turn with the direction of view, and draw together towards the poles.
    return {Position + Vec3(direction.z, 0, -direction.x) * eyeOffset, direction};
}

float View::PixelAngle() const
{
    const auto height = static_cast<float>(Size.y);
    if (Lens == Projection::Flat)
        return 2 * std::tan(FlatFieldOfView / 2) / height;
    // Each eye of a stereo sphere has only half the height, so a pixel covers twice the angle.
    return (Stereo && Lens == Projection::Sphere ? 2 * Pi : Pi) / height;
}

} // namespace ViviruZI::Rooms
