/*
 * Normalises vectors without dividing by a length near zero, and moves points through matrices
 * that leave w at 1.
 */
#include "Engine/Math/Vectors.h"

namespace ViviruZI::Engine {

Vec3 Normalized(Vec3 vector)
{
    const float length = glm::length(vector);
    return length > 1e-5f ? vector / length : Vec3(0);
}

Vec3 TransformPoint(const Mat4& matrix, Vec3 point)
{
    return Vec3(matrix * Vec4(point, 1));
}

} // namespace ViviruZI::Engine
