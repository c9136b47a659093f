#pragma once

#include "Toolkit/Geometry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ViviruZI::Toolkit {

class UiMesh;

enum class LineCap { Butt, Round };
enum class LineJoin { Miter, Round };
enum class ArcDirection { Clockwise, CounterClockwise };

struct StrokeStyle {
    Color Tint{0, 0, 0, 1};
    float Width = 1;
    LineCap Cap = LineCap::Butt;
    LineJoin Join = LineJoin::Miter;
};

struct ColoredVertex {
    Vec2 Position{};
    Color Tint;
};

/// One connected run of a path, with its curves flattened.
struct Contour {
    std::vector<Vec2> Points;
    bool IsClosed = false;
};

/// Anti-aliased vector drawing in an element's own coordinates. Angles are in degrees, 0 to the right and growing
/// clockwise. A path stays after `Fill` and `Stroke` until the next `BeginPath`.
class Painter {
public:
    Painter(UiMesh& mesh, Rect contentBox) : _mesh(mesh), _contentBox(contentBox) {}

    /// The element's box inside its borders and padding.
    const Rect& ContentBox() const { return _contentBox; }

    Painter& BeginPath();
    Painter& MoveTo(Vec2 point);
    Painter& LineTo(Vec2 point);
    Painter& BezierTo(Vec2 control1, Vec2 control2, Vec2 end);
    /// Joined to the current point by a line, if there is one. An arc of no length adds nothing.
    Painter& Arc(Vec2 center, float radius, float startDegrees, float endDegrees,
                 ArcDirection direction = ArcDirection::Clockwise);
    /// Rounds the corner between the current point, `corner` and `towards`.
    Painter& ArcTo(Vec2 corner, Vec2 towards, float radius);
    Painter& ClosePath();

    /// Fills by the non-zero rule.
    Painter& Fill(Color color);
    Painter& Stroke(const StrokeStyle& style);

    void FillRect(const Rect& rect, Color color);
    /// Triangles with interpolated colours, three indices each. Their edges are not smoothed.
    void DrawMesh(std::span<const ColoredVertex> vertices, std::span<const std::uint32_t> indices);

private:
    UiMesh& _mesh;
    Rect _contentBox;
    std::vector<Contour> _path;
};

} // namespace ViviruZI::Toolkit
