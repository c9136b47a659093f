/*
 * Turns a line of points into the laser's mesh in two steps: Trim shortens it at both ends, then
 * BuildTube sets a ring of vertices round each remaining point and joins neighbouring rings with
 * triangles. Trim returns either no points or at least two, and BuildTube may be called only in
 * the second case.
 */
#include "XR/Rays/LaserGeometry.h"

#include "Engine/Math/Scalars.h"

#include <algorithm>

namespace ViviruZI::XR::LaserGeometry {
namespace {

using namespace Engine;

constexpr float BaseRadius = 0.003f;
constexpr float TipRadius = 0.0003f;
constexpr std::uint32_t RadialSegments = 6;
constexpr float StartOffset = 0.06f;
constexpr float EndTrim = 0.4f;
constexpr float MinRenderLength = 0.1f;

float LengthOf(const std::vector<Vec3>& line)
{
    float length = 0;
    for (std::size_t index = 1; index < line.size(); ++index)
        length += glm::distance(line[index - 1], line[index]);
    return length;
}

/// Leaves nothing of a line that is shorter than the cut.
void CutEnd(std::vector<Vec3>& line, float metres)
{
    // Whole segments are dropped until the rest of the cut fits into one. With a cut of 0.06 and a
    // last segment of 0.02, the end point goes and 0.04 comes off the segment before it.
    for (; line.size() >= 2; line.pop_back()) {
        const Vec3 back = line[line.size() - 2] - line.back();
        if (glm::length(back) >= metres) {
            line.back() += Normalized(back) * metres;
            return;
        }
        metres -= glm::length(back);
    }
    line.clear();
}

void AddRing(std::vector<Vertex>& vertices, Vec3 centre, Vec3 along, float t)
{
    // Two coinciding points give no direction, which would collapse the ring, so forward stands
    // in.
    const Vec3 direction = Normalized(along) == Vec3(0) ? Axis::Forward : Normalized(along);
    const Vec3 side = Normalized(glm::cross(direction, std::abs(direction.y) > 0.99f ? Axis::Right : Axis::Up));
    const Vec3 up = Normalized(glm::cross(side, direction));
    for (std::uint32_t corner = 0; corner < RadialSegments; ++corner) {
        const float angle = 2 * Pi * static_cast<float>(corner) / RadialSegments;
        vertices.push_back(
            {centre + Lerp(BaseRadius, TipRadius, t) * (side * std::cos(angle) + up * std::sin(angle)), {0, t}});
    }
}

} // namespace

std::vector<Vec3> Trim(std::vector<Vec3> line)
{
    std::ranges::reverse(line);
    CutEnd(line, StartOffset);
    std::ranges::reverse(line);
    // The end cut leaves at least MinRenderLength. A 2 m line is 1.94 m after the start cut and
    // loses 0.4; one of 0.3 m is down to 0.24 and loses 0.14; one of 0.12 m keeps its 0.06.
    if (const float cut = std::min(LengthOf(line) - MinRenderLength, EndTrim); cut > 0.001f)
        CutEnd(line, cut);
    return line;
}

void BuildTube(const std::vector<Vec3>& line, Mesh& mesh)
{
    const auto last = static_cast<std::uint32_t>(line.size() - 1);
    std::vector<Vertex> vertices;
    vertices.reserve(RadialSegments * line.size() + 1);
    for (std::uint32_t ring = 0; ring <= last; ++ring) {
        // The last point starts no segment, so its ring takes the direction of the segment before
        // it.
        const auto segment = std::min(ring, last - 1);
        AddRing(vertices, line[ring], line[segment + 1] - line[segment],
                static_cast<float>(ring) / static_cast<float>(last));
    }
    const auto capCentre = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({line.front()});

    std::vector<std::uint32_t> indices;
    indices.reserve(RadialSegments * (6 * last + 3));
    for (std::uint32_t first = 0; first < last * RadialSegments; first += RadialSegments) {
        for (std::uint32_t side = 0; side < RadialSegments; ++side) {
            const auto a = first + side;
            const auto b = first + (side + 1) % RadialSegments;
            indices.insert(indices.end(), {a, a + RadialSegments, b, b, a + RadialSegments, b + RadialSegments});
        }
    }
    for (std::uint32_t side = 0; side < RadialSegments; ++side)
        indices.insert(indices.end(), {capCentre, side, (side + 1) % RadialSegments});
    mesh.Set(std::move(vertices), std::move(indices));
}

} // namespace ViviruZI::XR::LaserGeometry
