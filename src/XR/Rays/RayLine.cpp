/*
 * Sets a two-point line in LateUpdate, after the frame's casts, from the interactor's ray and hit
 * distance; without an interactor the old points stay.
 */
#include "XR/Rays/RayLine.h"

#include <algorithm>

namespace ViviruZI::XR {

float RayLine::StartDistance() const
{
    return _interactor && !_points.empty() ? glm::distance(_interactor->GetRay().Origin, _points.front()) : 0;
}

void RayLine::LateUpdate()
{
    if (!_interactor)
        return;
    const auto ray = _interactor->GetRay();
    const auto hit = _interactor->HitDistance();
    // With the default limits and an offset of 0.03, a hit at 2 m gives 1.97 and one at 0.1 m
    // gives 0.15.
    const float length = hit ? std::min(std::max(*hit - EndOffset, RestingLength), MaxLength) : MaxLength;
    _points = {ray.Origin, ray.At(length)};
}

} // namespace ViviruZI::XR
