/*
 * Builds rotations and matrices from angles, axes and directions, and reads angles back out of
 * them. Quaternions are taken to be of unit length, and in a product the right-hand factor turns
 * first. Angles are degrees outside and radians within.
 */
#include "Engine/Math/Rotations.h"

#include "Engine/Math/Scalars.h"

#include <glm/gtc/quaternion.hpp>

namespace ViviruZI::Engine {

Quat Euler(float pitch, float yaw, float roll)
{
    return AngleAxis(yaw, Axis::Up) * AngleAxis(pitch, Axis::Right) * AngleAxis(roll, Axis::Forward);
}

Vec3 EulerAngles(Quat rotation)
{
    const Vec3 forward = rotation * Axis::Forward;
    const Vec3 right = rotation * Axis::Right;
    // This is the cosine of the pitch and never negative, so the pitch stays within -90..90.
    const float level = std::hypot(forward.x, forward.z);
    const float pitch = std::atan2(-forward.y, level);
    // Straight up or down, yaw and roll turn about the same axis, and all of it counts as yaw.
    if (level < 1e-4f)
        return Vec3(pitch, std::atan2(-right.z, right.x), 0) * RadiansToDegrees;
    const Vec3 up = rotation * Axis::Up;
    return Vec3(pitch, std::atan2(forward.x, forward.z), std::atan2(right.y, up.y)) * RadiansToDegrees;
}

Quat AngleAxis(float degrees, Vec3 axis)
{
    return glm::angleAxis(degrees * DegreesToRadians, Normalized(axis));
}

Quat LookRotation(Vec3 forward, Vec3 up)
{
    forward = Normalized(forward);
    if (forward == Vec3(0))
        return NoRotation;
    Vec3 right = Normalized(glm::cross(up, forward));
    // Zero here means that `up` runs along `forward`. Looking straight up or down, a level vector
    // then takes its place, chosen so that right stays +x.
    if (right == Vec3(0))
        right = Normalized(glm::cross(std::abs(forward.y) > 0.5f ? Axis::Forward * -forward.y : Axis::Up, forward));
    return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

Quat Inverse(Quat rotation)
{
    // The conjugate undoes a rotation only at unit length.
    return glm::conjugate(rotation);
}

Quat Slerp(Quat from, Quat to, float t)
{
    return glm::normalize(glm::slerp(from, to, Clamp01(t)));
}

float DegreesBetween(Quat a, Quat b)
{
    const Quat turn = Inverse(a) * b;
    // A quaternion and its negative are the same turn, so the sign of w is dropped and the result
    // lies within 0..180.
    return 2 * std::atan2(glm::length(Vec3(turn.x, turn.y, turn.z)), std::abs(turn.w)) * RadiansToDegrees;
}

Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale)
{
    Mat4 matrix = glm::mat4_cast(rotation);
    for (int axis = 0; axis < 3; ++axis)
        matrix[axis] *= scale[axis];
    matrix[3] = Vec4(position, 1);
    return matrix;
}

Mat4 Inverse(const Mat4& matrix)
{
    return glm::inverse(matrix);
}

} // namespace ViviruZI::Engine
