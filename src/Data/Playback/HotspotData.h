#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Data/Content/ContentEnums.h"

namespace ViviruZI::inline Data {

struct HotspotPoint {
    float X = 0;
    float Y = 0;

    bool operator==(const HotspotPoint&) const = default;
};

/// A polygon laid onto the plane that touches the sphere at its centre. A unit is the distance from the eye to
/// that plane.
struct HotspotPolygon {
    float CentreYawDegrees = 0;
    float CentrePitchDegrees = 0;
    float WidthUnits = 0;
    float HeightUnits = 0;
    /// From the top-left corner of the bounding box, with `Y` growing downward.
    std::vector<HotspotPoint> PlanePoints;
    /// Between the centre and the farthest vertex.
    float MaxVertexAngleDegrees = 0;

    static constexpr float MaxVertexAngleForOnePlane = 75;

    bool FitsOnePlane() const { return MaxVertexAngleDegrees <= MaxVertexAngleForOnePlane; }

    bool operator==(const HotspotPolygon&) const = default;
};

/// The area of a hotspot that reacts.
struct HotspotData {
    HotspotSize Size = HotspotSize::Small;
    /// `Polygon` only when there is a polygon that fits one plane.
    HotspotShape Shape = HotspotShape::Circle;
    float WidthDegrees = 0;
    float HeightDegrees = 0;
    float RotationDegrees = 0;
    /// Invisible, though it still reacts.
    bool Hidden = false;
    std::optional<int> RevealAfterSeconds;
    /// The authored corners: yaw and pitch in degrees.
    std::vector<HotspotPoint> Points;
    std::string ImageAttachmentId;
    int ImageWidth = 0;
    int ImageHeight = 0;
    /// Kept also when it was too wide and the hotspot became a circle.
    std::optional<HotspotPolygon> Polygon;

    bool operator==(const HotspotData&) const = default;
};

} // namespace ViviruZI::inline Data
