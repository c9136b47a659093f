#pragma once

#include <optional>
#include <vector>

#include "Data/Playback/HotspotData.h"

namespace ViviruZI::inline Data::inline Conversion::PolygonProjection {

/// No vertex may lie farther from the centre than the angle with this cosine, about 85 degrees.
inline constexpr double MinCosine = 0.0872;

/// Lays a polygon given in yaw and pitch onto the plane that touches the sphere in its middle, as seen from the eye.
/// Nothing for fewer than three vertices, or when they spread too far around the viewer.
std::optional<HotspotPolygon> Project(const std::vector<HotspotPoint>& points);

} // namespace ViviruZI::inline Data::inline Conversion::PolygonProjection
