/*
 * Turns an element's style and size into a box with a radius for each corner, and tests and traces
 * that shape. BorderOf builds the outer shape, and ClipOf insets it by the border widths. Both end
 * in WithFittingRadii, so their radii fit the box. Contains and Outline treat each corner as a
 * quarter circle around the point from CenterOfCorner.
 */
#include "Toolkit/Paint/RoundedRect.h"

#include "Engine/Math/Scalars.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Toolkit {
namespace {

/// From the middle of the box towards each corner.
constexpr std::array<Vec2, 4> Outwards{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};

Vec2 CenterOfCorner(const RoundedRect& shape, size_t corner)
{
    return shape.Box.Center() + Outwards[corner] * (shape.Box.Size() / 2.0f - shape.Radii[corner]);
}

// The box must not have a negative size, since std::clamp needs an upper limit no lower than zero.
// Both callers raise sizes to zero first.
RoundedRect WithFittingRadii(RoundedRect shape)
{
    for (float& radius : shape.Radii)
        radius = std::clamp(radius, 0.0f, std::min(shape.Box.Width, shape.Box.Height) / 2);
    return shape;
}

} // namespace

RoundedRect RoundedRect::BorderOf(const ComputedStyle& style, Vec2 size)
{
    const float whole = std::min(size.x, size.y);
    return WithFittingRadii({{0, 0, std::max(size.x, 0.0f), std::max(size.y, 0.0f)},
                             {style.BorderTopLeftRadius.Of(whole), style.BorderTopRightRadius.Of(whole),
                              style.BorderBottomRightRadius.Of(whole), style.BorderBottomLeftRadius.Of(whole)}});
}

RoundedRect RoundedRect::ClipOf(const ComputedStyle& style, Vec2 size)
{
    return BorderOf(style, size)
        .Inset({style.BorderTopWidth, style.BorderRightWidth, style.BorderBottomWidth, style.BorderLeftWidth});
}

RoundedRect RoundedRect::Inset(const Sides& widths) const
{
    const auto [top, right, bottom, left] = widths;
    const float width = Box.Width - left - right, height = Box.Height - top - bottom;
    // Where opposite widths overlap, the box collapses to the middle of the overlap: for X 0,
    // Width 10, left 8 and right 6, width is -4, so X becomes 8 - 2 = 6.
    RoundedRect inner{{Box.X + left + std::min(width, 0.0f) / 2, Box.Y + top + std::min(height, 0.0f) / 2,
                       std::max(width, 0.0f), std::max(height, 0.0f)}};
    for (size_t corner = 0; corner < 4; ++corner) {
        // The sides meeting at a corner are its own number and the one before, so corner 0 takes
        // top and left.
        if (Radii[corner] > 0)
            inner.Radii[corner] = Radii[corner] - std::min(widths[corner], widths[(corner + 3) % 4]);
    }
    return WithFittingRadii(inner);
}

bool RoundedRect::Contains(Vec2 point) const
{
    for (size_t corner = 0; corner < 4; ++corner) {
        // Both components are positive only for a point past the centre towards this corner, where
        // the arc decides.
        const Vec2 beyond = (point - CenterOfCorner(*this, corner)) * Outwards[corner];
        if (beyond.x > 0 && beyond.y > 0 && glm::length(beyond) > Radii[corner])
            return false;
    }
    return point.x >= Box.X && point.x <= Box.Right() && point.y >= Box.Y && point.y <= Box.Bottom();
}

int RoundedRect::CornerSegments(float scale) const
{
    // This keeps the chords within a tenth of a pixel of the arc.
    return 2 * static_cast<int>(std::min(std::ceil(0.9f * std::sqrt(std::ranges::max(Radii) * scale)), 24.0f));
}

std::vector<Vec2> RoundedRect::Outline(int segments) const
{
    std::vector<Vec2> points;
    for (size_t corner = 0; corner < 4; ++corner) {
        const Vec2 center = CenterOfCorner(*this, corner);
        for (int step = 0; step <= segments; ++step) {
            // Corner 0 sweeps from 2 to 3 quarter turns, left to top with y pointing down. The max
            // avoids 0/0 for zero segments.
            const float quarters =
                static_cast<float>(corner + 2) + static_cast<float>(step) / static_cast<float>(std::max(segments, 1));
            const float angle = quarters * Engine::Pi / 2;
            points.emplace_back(center.x + Radii[corner] * std::cos(angle), center.y + Radii[corner] * std::sin(angle));
        }
    }
    return points;
}

} // namespace ViviruZI::Toolkit
