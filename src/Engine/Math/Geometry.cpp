/*
 * Finds where a ray meets a plane, in lengths of the ray's Direction, whichever way the normal
 * points.
 */
#include "Engine/Math/Geometry.h"

#include "Engine/Math/Scalars.h"

namespace ViviruZI::Engine {

std::optional<float> Ray::DistanceToPlane(Vec3 pointOnPlane, Vec3 normal) const
{
    const float approach = glm::dot(normal, Direction);
    if (Approximately(approach, 0))
        return std::nullopt;
    const float distance = glm::dot(normal, pointOnPlane - Origin) / approach;
    // A plane behind the origin or through it gives nothing.
    return distance > 0 ? std::optional(distance) : std::nullopt;
}

} // namespace ViviruZI::Engine
