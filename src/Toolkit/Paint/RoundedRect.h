#pragma once

#include "Toolkit/ComputedStyle.h"

#include <array>

namespace ViviruZI::Toolkit {

/// Widths at the top, right, bottom and left.
using Sides = std::array<float, 4>;

struct RoundedRect {
    Rect Box;
    /// Clockwise from the top-left corner. Side N runs from corner N to the next.
    std::array<float, 4> Radii{};

    static RoundedRect BorderOf(const ComputedStyle& style, Vec2 size);
    /// What lies inside the borders, to which an element clips its content.
    static RoundedRect ClipOf(const ComputedStyle& style, Vec2 size);

    /// Negative widths grow it. A square corner stays square.
    RoundedRect Inset(const Sides& widths) const;
    RoundedRect Inset(float width) const { return Inset({width, width, width, width}); }

    bool IsRounded() const { return Radii != std::array<float, 4>{}; }
    bool Contains(Vec2 point) const;

    /// How many segments make a corner look round at this many display pixels to a panel pixel. Always even.
    int CornerSegments(float scale) const;
    /// Clockwise, with `segments + 1` points at each corner.
    std::vector<Vec2> Outline(int segments) const;
};

} // namespace ViviruZI::Toolkit
