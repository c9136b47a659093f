/*
 * Collects a path as contours of straight pieces and turns it into triangles in the element's
 * mesh. Curves and arcs are flattened through `LineTo`, which alone filters the points, with step
 * counts that grow with the mesh's resolution. `Fill` and `Stroke` hand the contours on and leave
 * them in place, while `FillRect` and `DrawMesh` bypass the path.
 */
#include "Toolkit/Paint/Painter.h"

#include "Engine/Math/Scalars.h"
#include "Toolkit/Paint/PathShapes.h"
#include "Toolkit/Paint/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Toolkit {
namespace {

using Engine::DegreesToRadians;

bool Coincide(Vec2 a, Vec2 b)
{
    return glm::length(a - b) < 1e-3f;
}

int Steps(float wanted)
{
    // A NaN fails the comparison and gives 2, and the cap comes before the cast, so that an
    // infinite wish still fits an int.
    return wanted >= 2 ? static_cast<int>(std::min(std::ceil(wanted), 256.0f)) : 2;
}

float DegreesOf(Vec2 direction)
{
    return std::atan2(direction.y, direction.x) / DegreesToRadians;
}

} // namespace

Painter& Painter::BeginPath()
{
    _path.clear();
    return *this;
}

Painter& Painter::MoveTo(Vec2 point)
{
    _path.emplace_back();
    return LineTo(point);
}

Painter& Painter::LineTo(Vec2 point)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return *this;
    // After `ClosePath`, the next point opens a new contour instead of reopening the closed one.
    if (_path.empty() || _path.back().IsClosed)
        _path.emplace_back();
    auto& points = _path.back().Points;
    if (points.empty() || !Coincide(points.back(), point))
        points.push_back(point);
    return *this;
}

Painter& Painter::BezierTo(Vec2 control1, Vec2 control2, Vec2 end)
{
    const Vec2 start = _path.empty() || _path.back().Points.empty() ? control1 : _path.back().Points.back();
    const float reach = glm::length(control1 - start) + glm::length(control2 - control1) + glm::length(end - control2);
    // A control polygon 100 long at scale 1 gives 1.5 * 10 = 15 steps.
    const int steps = Steps(1.5f * std::sqrt(reach * _mesh.GetResolution().Scale));
    // Step 0 repeats the current point, which `LineTo` drops, but it is needed where the curve
    // opens a contour.
    for (int step = 0; step <= steps; ++step) {
        const float t = static_cast<float>(step) / static_cast<float>(steps), u = 1 - t;
        LineTo(start * (u * u * u) + control1 * (3 * u * u * t) + control2 * (3 * u * t * t) + end * (t * t * t));
    }
    return *this;
}

Painter& Painter::Arc(Vec2 center, float radius, float startDegrees, float endDegrees, ArcDirection direction)
{
    const float sign = direction == ArcDirection::Clockwise ? 1 : -1;
    const float asked = (endDegrees - startDegrees) * sign;
    // Clockwise from 350 to 10 asks for -340, which becomes a sweep of 20. Equal angles give 0 and
    // draw nothing, while 360 or more in either direction gives one full turn.
    const float sweep = std::abs(asked) >= 360 ? 360 : asked < 0 ? asked + 360 : asked;
    if (!(sweep > 0 && radius > 0))
        return *this;
    const int steps = Steps(sweep / 90 * 1.8f * std::sqrt(radius * _mesh.GetResolution().Scale));
    for (int step = 0; step <= steps; ++step) {
        const float angle =
            (startDegrees + sign * sweep * static_cast<float>(step) / static_cast<float>(steps)) * DegreesToRadians;
        LineTo(center + radius * Vec2(std::cos(angle), std::sin(angle)));
    }
    return *this;
}

Painter& Painter::ArcTo(Vec2 corner, Vec2 towards, float radius)
{
    if (_path.empty() || _path.back().Points.empty())
        return LineTo(corner);
    // If the corner coincides exactly with a neighbour, the direction is NaN. The negated test
    // below catches that as well as a straight line, and the corner stays sharp.
    const Vec2 back = glm::normalize(_path.back().Points.back() - corner), on = glm::normalize(towards - corner);
    const float turn = on.x * back.y - on.y * back.x;
    if (!(std::abs(turn) > 1e-4f && radius > 0))
        return LineTo(corner);

    const float halfAngle = std::acos(std::clamp(glm::dot(back, on), -1.0f, 1.0f)) / 2;
    // The distance from the corner to where the arc touches each side. For a right angle and a
    // radius of 10 it is 10, and the centre lies 14.1 from the corner.
    const float reach = radius / std::tan(halfAngle);
    const Vec2 center = corner + glm::normalize(back + on) * (radius / std::sin(halfAngle));
    return Arc(center, radius, DegreesOf(corner + back * reach - center), DegreesOf(corner + on * reach - center),
               turn > 0 ? ArcDirection::Clockwise : ArcDirection::CounterClockwise);
}

Painter& Painter::ClosePath()
{
    if (_path.empty())
        return *this;
    auto& contour = _path.back();
    contour.IsClosed = true;
    // The closing side is implied, so a repeated first point would add a side of almost no length,
    // with no reliable direction for a stroke.
    if (contour.Points.size() > 1 && Coincide(contour.Points.front(), contour.Points.back()))
        contour.Points.pop_back();
    return *this;
}

Painter& Painter::Fill(Color color)
{
    if (color.A > 0)
        FillPath(_mesh, _path, color);
    return *this;
}

Painter& Painter::Stroke(const StrokeStyle& style)
{
    for (const auto& contour : _path)
        StrokeContour(_mesh, contour, style);
    return *this;
}

void Painter::FillRect(const Rect& rect, Color color)
{
    AppendQuad(_mesh.Use(), UiVertex::At({rect.X, rect.Y}, color), UiVertex::At({rect.Right(), rect.Y}, color),
               UiVertex::At({rect.Right(), rect.Bottom()}, color), UiVertex::At({rect.X, rect.Bottom()}, color));
}

void Painter::DrawMesh(std::span<const ColoredVertex> vertices, std::span<const std::uint32_t> indices)
{
    auto& out = _mesh.Use();
    // Indices left over after the last whole triangle are ignored: of 8, the first 6 count.
    for (const auto index : indices.first(indices.size() / 3 * 3))
        out.push_back(UiVertex::At(vertices[index].Position, vertices[index].Tint));
}

} // namespace ViviruZI::Toolkit
