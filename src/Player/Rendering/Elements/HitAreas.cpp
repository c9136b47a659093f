/*
 * Shapes that draw themselves and decide whether a point in their box hits them. IsHitAt turns the
 * local point into fractions of the box, and the shape's Covers judges those fractions, so the
 * test follows the box when its size changes.
 */
#include "Player/Rendering/Elements/HitAreas.h"

namespace ViviruZI::Player {

using Engine::Vec2;

bool HitArea::IsHitAt(Vec2 localPoint) const
{
    // A box without a size counts as hit, which also keeps the division off zero. In a box of 200
    // by 100, the point (50, 50) becomes (0.25, 0.5).
    return Width() <= 0 || Height() <= 0 || Covers(localPoint / Vec2(Width(), Height()));
}

EllipseHitArea::EllipseHitArea(Engine::Color fill, Engine::Color outline, float outlineWidth)
{
    AddDrawing([this, fill, outline, outlineWidth](Toolkit::Painter& painter) {
        // How far along its tangent a control point lies, for a quarter of a circle.
        constexpr float Handle = 0.5522848f;
        const Vec2 centre = Layout().Size() / 2.0f;
        // The stroke lies half outside its path, so half its width comes off the radii: a box of
        // 100 by 60 with an outline of 3 gets 48.5 and 28.5.
        const Vec2 radii = glm::max(centre - outlineWidth / 2, Vec2(0));
        const auto at = [&](Vec2 onCircle) { return centre + onCircle * radii; };
        Vec2 from(1, 0);
        painter.BeginPath().MoveTo(at(from));
        for (const Vec2 to : {Vec2(0, 1), Vec2(-1, 0), Vec2(0, -1), Vec2(1, 0)}) {
            painter.BezierTo(at(from + Handle * to), at(to + Handle * from), at(to));
            from = to;
        }
        painter.ClosePath().Fill(fill).Stroke({.Tint = outline, .Width = outlineWidth});
    });
}

bool EllipseHitArea::Covers(Vec2 point) const
{
    const Vec2 fromCentre = point * 2.0f - 1.0f;
    return glm::dot(fromCentre, fromCentre) <= 1;
}

PolygonHitArea::PolygonHitArea(const HotspotPolygon& polygon, Engine::Color fill, Engine::Color outline,
                               float outlineWidth)
{
    const auto fraction = [](float value, float whole) { return whole > 1e-6f ? value / whole : 0.5f; };
    for (const auto& point : polygon.PlanePoints)
        _ring.emplace_back(fraction(point.X, polygon.WidthUnits), fraction(point.Y, polygon.HeightUnits));
    if (_ring.size() < 3)
        return;

    AddDrawing([this, fill, outline, outlineWidth](Toolkit::Painter& painter) {
        const Vec2 size(Width(), Height());
        painter.BeginPath().MoveTo(_ring.front() * size);
        for (const Vec2 corner : std::span(_ring).subspan(1))
            painter.LineTo(corner * size);
        painter.ClosePath().Fill(fill).Stroke(
            {.Tint = outline, .Width = outlineWidth, .Join = Toolkit::LineJoin::Round});
    });
}

bool PolygonHitArea::Covers(Vec2 point) const
{
    if (_ring.size() < 3)
        return false;
    bool isInside = false;
    Vec2 from = _ring.back();
    for (const Vec2 to : _ring) {
        const bool straddles = (from.y > point.y) != (to.y > point.y);
        // Each edge that crosses the point's height to its right flips the answer. Only a
        // straddling edge gets to the division, so its two heights differ.
        if (straddles && point.x < to.x + (from.x - to.x) * (point.y - to.y) / (from.y - to.y))
            isInside = !isInside;
        from = to;
    }
    return isInside;
}

} // namespace ViviruZI::Player
