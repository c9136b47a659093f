/*
 * Turns yaw and pitch corners into unit directions and projects them twice through the eye. The
 * first pass uses the plane at their mean direction and finds the middle of the bounding box; the
 * second uses the plane at that middle, and its outline becomes the result. A failure in either
 * pass travels outward as an empty optional. The work is done in double and narrowed to float only
 * in the returned polygon.
 */
#include "Data/Conversion/PolygonProjection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

namespace ViviruZI::inline Data::inline Conversion::PolygonProjection {
namespace {

// A vector shorter than this has no dependable direction, and dividing by its length would magnify
// rounding errors.
constexpr double MinLength = 1e-6;

/// The plane that touches the unit sphere at `Axis`.
struct Plane {
    glm::dvec3 Axis;
    glm::dvec3 Right;
    glm::dvec3 Up;
};

/// A polygon on a plane, with `y` growing upward.
struct Outline {
    std::vector<glm::dvec2> Points;
    glm::dvec2 Min{std::numeric_limits<double>::max()};
    glm::dvec2 Max{std::numeric_limits<double>::lowest()};
    double MaxAngleDegrees = 0;
};

// Yaw 0 and pitch 0 look along +z, yaw 90 along +x and pitch 90 along +y. `Project` inverts this
// with `atan2` and `asin`, so both must keep the same convention.
glm::dvec3 Direction(double yawDegrees, double pitchDegrees)
{
    const double yaw = glm::radians(yawDegrees);
    const double pitch = glm::radians(pitchDegrees);
    return {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

std::optional<glm::dvec3> Normalize(glm::dvec3 vector)
{
    const double length = glm::length(vector);
    return length >= MinLength ? std::optional(vector / length) : std::nullopt;
}

/// Straight up or down there is no horizon to take "right" from, so the x axis serves.
Plane Basis(glm::dvec3 axis)
{
    const glm::dvec3 right = Normalize(glm::cross(glm::dvec3(0, 1, 0), axis)).value_or(glm::dvec3(1, 0, 0));
    // Both inputs are perpendicular unit vectors, so their cross product already has length 1.
    return {axis, right, glm::cross(axis, right)};
}

std::optional<Outline> ProjectOnto(const std::vector<glm::dvec3>& directions, const Plane& plane)
{
    Outline outline;
    for (const glm::dvec3& direction : directions) {
        const double cosine = glm::dot(direction, plane.Axis);
        // Beyond 90 degrees the division below would mirror the vertex through the eye, and close
        // to it the point would run off towards infinity.
        if (cosine < MinCosine)
            return std::nullopt;
        // Stretches the direction until it meets the plane: at 60 degrees the cosine is 0.5, so it
        // doubles and lands tan 60, about 1.73 units, from the middle.
        const glm::dvec3 onPlane = direction / cosine;
        const glm::dvec2 point(glm::dot(onPlane, plane.Right), glm::dot(onPlane, plane.Up));
        outline.Points.push_back(point);
        outline.Min = glm::min(outline.Min, point);
        outline.Max = glm::max(outline.Max, point);
        // Rounding can lift the cosine just above 1, where `acos` gives NaN.
        outline.MaxAngleDegrees = std::max(outline.MaxAngleDegrees, glm::degrees(std::acos(std::min(cosine, 1.0))));
    }
    return outline;
}

/// The middle of the bounding box as seen from the mean direction. The mean itself leans to where the vertices crowd.
std::optional<glm::dvec3> FindCentre(const std::vector<glm::dvec3>& directions)
{
    glm::dvec3 sum(0);
    for (const glm::dvec3& direction : directions)
        sum += direction;
    // Directions spread evenly around the viewer cancel out, as yaws 0, 120 and 240 at pitch 0 do,
    // and leave no mean.
    const std::optional<glm::dvec3> mean = Normalize(sum);
    if (!mean)
        return std::nullopt;

    const Plane plane = Basis(*mean);
    const std::optional<Outline> outline = ProjectOnto(directions, plane);
    if (!outline)
        return std::nullopt;
    const glm::dvec2 middle = (outline->Min + outline->Max) * 0.5;
    return Normalize(plane.Axis + middle.x * plane.Right + middle.y * plane.Up);
}

} // namespace

std::optional<HotspotPolygon> Project(const std::vector<HotspotPoint>& points)
{
    if (points.size() < 3)
        return std::nullopt;
    std::vector<glm::dvec3> directions;
    for (const HotspotPoint& point : points)
        directions.push_back(Direction(point.X, point.Y));

    const std::optional<glm::dvec3> centre = FindCentre(directions);
    // This pass measures from another centre than the first, so it can reject a vertex that the
    // first accepted.
    const std::optional<Outline> outline = centre ? ProjectOnto(directions, Basis(*centre)) : std::nullopt;
    if (!outline)
        return std::nullopt;

    HotspotPolygon polygon{
        .CentreYawDegrees = static_cast<float>(glm::degrees(std::atan2(centre->x, centre->z))),
        .CentrePitchDegrees = static_cast<float>(glm::degrees(std::asin(std::clamp(centre->y, -1.0, 1.0)))),
        .WidthUnits = static_cast<float>(outline->Max.x - outline->Min.x),
        .HeightUnits = static_cast<float>(outline->Max.y - outline->Min.y),
        .MaxVertexAngleDegrees = static_cast<float>(outline->MaxAngleDegrees),
    };
    // Moves the origin to the top-left corner and flips the vertical axis: a point at `Max.y` gets
    // 0, one at `Min.y` the full height.
    for (const glm::dvec2& point : outline->Points)
        polygon.PlanePoints.push_back(
            {static_cast<float>(point.x - outline->Min.x), static_cast<float>(outline->Max.y - point.y)});
    return polygon;
}

} // namespace ViviruZI::inline Data::inline Conversion::PolygonProjection
