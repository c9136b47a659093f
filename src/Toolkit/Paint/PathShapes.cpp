/*
 * Turns contours into triangles with smoothed edges, in two separate ways. A fill cuts the outline
 * where it crosses itself, slices it into horizontal rows of trapezoids and lays a fading fringe
 * along its borders. A stroke turns each point of a contour into one or more cross-sections, kept
 * in path order, and joins neighbouring ones with quads. Directions are normalized along the way,
 * so neighbouring points of a stroked contour must differ.
 */
#include "Toolkit/Paint/PathShapes.h"

#include "Engine/Math/Scalars.h"
#include "Toolkit/Paint/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Toolkit {
namespace {

// Positive when `b` points clockwise from `a`, as y grows downwards.
float Cross(Vec2 a, Vec2 b)
{
    return a.x * b.y - a.y * b.x;
}

Vec2 LeftOf(Vec2 direction)
{
    return {direction.y, -direction.x};
}

// Positive angles turn clockwise on screen: (1, 0) turned by a quarter becomes (0, 1), which
// points down.
Vec2 Turned(Vec2 vector, float radians)
{
    return vector * std::cos(radians) - LeftOf(vector) * std::sin(radians);
}

struct Edge {
    Vec2 From, To;

    // One end counts and the other does not, so a corner shared by two edges is not counted twice.
    // A level edge spans nothing, which keeps `XAt` from dividing by zero for edges that pass this
    // test.
    bool Spans(float y) const { return (From.y <= y) != (To.y <= y); }
    float XAt(float y) const { return From.x + (To.x - From.x) * (y - From.y) / (To.y - From.y); }
    int Winding() const { return To.y > From.y ? 1 : -1; }
};

// Sums the windings of the edges to the left of the point; any sum but 0 is inside, by the
// non-zero rule.
bool IsInside(const std::vector<Edge>& edges, Vec2 point)
{
    int winding = 0;
    for (const auto& edge : edges)
        winding += edge.Spans(point.y) && edge.XAt(point.y) < point.x ? edge.Winding() : 0;
    return winding != 0;
}

/// The same outline in pieces that do not cross, so that each has one filling on either side.
std::vector<Edge> SplitAtCrossings(const std::vector<Edge>& edges)
{
    std::vector<Edge> pieces;
    for (const auto& edge : edges) {
        const Vec2 along = edge.To - edge.From;
        std::vector<float> cuts;
        for (const auto& other : edges) {
            const Vec2 otherAlong = other.To - other.From, apart = other.From - edge.From;
            const float turn = Cross(along, otherAlong);
            // Parallel edges, among them the edge itself, have no single crossing.
            if (turn == 0)
                continue;
            // How far along each edge they meet, from 0 to 1. For (0, 0) to (10, 0) and (5, -5) to
            // (5, 5), both are 50 / 100 = 0.5. Edges that merely touch at an end need no cut.
            const float here = Cross(apart, otherAlong) / turn, there = Cross(apart, along) / turn;
            if (here > 0 && here < 1 && there > 0 && there < 1)
                cuts.push_back(here);
        }
        // In order along the edge, so that each piece starts where the last one ended and keeps
        // the edge's direction, on which its winding depends.
        std::ranges::sort(cuts);
        Vec2 from = edge.From;
        for (const float cut : cuts) {
            pieces.push_back({from, edge.From + along * cut});
            from = pieces.back().To;
        }
        pieces.push_back({from, edge.To});
    }
    return pieces;
}

/// The heights between which no edge starts or ends.
std::vector<float> Levels(const std::vector<Edge>& edges)
{
    std::vector<float> levels;
    // Starts are enough: the contours are closed, so each edge ends where another starts.
    for (const auto& edge : edges)
        levels.push_back(edge.From.y);
    std::ranges::sort(levels);
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    return levels;
}

/// Fades the colour out over a pixel wherever an edge parts the inside from the outside.
void AppendFringe(std::vector<UiVertex>& out, const std::vector<Edge>& edges, float pixel, Color color)
{
    struct Border : Edge {
        Vec2 Outwards;
    };
    std::vector<Border> borders;
    for (const auto& edge : edges) {
        if (edge.From == edge.To)
            continue;
        const Vec2 middle = (edge.From + edge.To) / 2.0f, left = LeftOf(glm::normalize(edge.To - edge.From)) * pixel;
        // Probes a tenth of a pixel to either side of the edge's middle. Where two shapes of the
        // same winding overlap, both sides are inside and the edge gets no fringe, which would
        // otherwise show as a seam.
        const bool isLeftInside = IsInside(edges, middle + left * 0.1f);
        if (isLeftInside != IsInside(edges, middle - left * 0.1f))
            borders.push_back({edge, isLeftInside ? -left : left});
    }
    const auto solid = [color](Vec2 point) { return UiVertex::At(point, color); };
    const auto clear = [color](Vec2 point) { return UiVertex::At(point, color, 0); };
    for (const auto& border : borders) {
        const Vec2 from = border.From, to = border.To;
        AppendQuad(out, solid(from), solid(to), clear(to + border.Outwards), clear(from + border.Outwards));
        // At a convex corner the two fringes leave a wedge open.
        const auto next = std::ranges::find(borders, to, &Border::From);
        // The next border's outward side leans ahead only at a convex corner; at a concave one the
        // fringes already overlap.
        if (next != borders.end() && glm::dot(next->Outwards, to - from) > 0)
            out.insert(out.end(), {solid(to), clear(to + border.Outwards), clear(to + next->Outwards)});
    }
}

void AppendRow(std::vector<UiVertex>& out, const std::vector<Edge>& edges, float top, float bottom, Color color)
{
    // No edge starts, ends or crosses another within the row, so the order from left to right at
    // its middle holds from top to bottom.
    const float middle = (top + bottom) / 2;
    std::vector<Edge> crossing;
    std::ranges::copy_if(edges, std::back_inserter(crossing),
                         [middle](const Edge& edge) { return edge.Spans(middle); });
    std::ranges::sort(crossing, {}, [middle](const Edge& edge) { return edge.XAt(middle); });

    const auto corner = [color](const Edge& edge, float y) { return UiVertex::At({edge.XAt(y), y}, color); };
    const Edge* left = nullptr;
    int winding = 0;
    for (const auto& edge : crossing) {
        if (winding == 0)
            left = &edge;
        // A trapezoid runs from where the winding leaves 0 to where it returns. Windings of 1, 1,
        // -1, -1 give a single one, from the first edge to the fourth, so overlaps are not painted
        // twice.
        winding += edge.Winding();
        if (winding == 0)
            AppendQuad(out, corner(*left, top), corner(edge, top), corner(edge, bottom), corner(*left, bottom));
    }
}

/// A cut across a stroke: where it passes, and the way to its two edges in half-widths.
struct Section {
    Vec2 Center, Left, Right;
    float Coverage = 1;
};

// Gathers sections in path order, so ends and joints must be added from first to last, with
// `Close` after them and before `AppendTo`. It keeps a reference to the style, which has to
// outlive it.
class Stroker {
public:
    Stroker(const StrokeStyle& style, const Resolution& resolution)
        : _style(style),
          _pixel(resolution.Pixel()),
          _turnStep(std::min(std::sqrt(1.6f * _pixel / std::max(style.Width, _pixel)), 0.8f))
    {
    }

    /// `outwards` leads away from the stroke.
    void AddEnd(Vec2 point, Vec2 outwards, bool isStart)
    {
        // A butt end fades out over three quarters of a pixel beyond the point. The faded section
        // comes first at the start and last at the end, to keep the sections in path order.
        if (_style.Cap == LineCap::Butt) {
            const Vec2 left = LeftOf(isStart ? -outwards : outwards);
            const Section end{point, left, -left}, faded{point + outwards * (_pixel * 0.75f), left, -left, 0};
            _sections.insert(_sections.end(), {isStart ? faded : end, isStart ? end : faded});
            return;
        }
        // A round cap is a fan about the end point: both sides begin together at the tip and part
        // until they lie a quarter turn to either side.
        const int steps = StepsFor(Engine::Pi / 2);
        for (int step = 0; step <= steps; ++step) {
            const float fromTip = static_cast<float>(isStart ? step : steps - step) / static_cast<float>(steps);
            const float angle = fromTip * Engine::Pi / 2 * (isStart ? 1 : -1);
            _sections.push_back({point, Turned(outwards, angle), Turned(outwards, -angle)});
        }
    }

    void AddJoint(Vec2 point, Vec2 in, Vec2 out)
    {
        constexpr float LongestMiter = 4;
        const float turn = std::atan2(Cross(in, out), glm::dot(in, out));
        // The miter lengthens by 1 / cos(turn / 2), so a right angle gives 1.41 half-widths. It
        // stops at 4, reached at about 151 degrees, and the lower bound on the cosine avoids a
        // division by zero when the line doubles back.
        const Vec2 miter =
            Turned(LeftOf(in), turn / 2) * std::min(1 / std::max(std::cos(turn / 2), 1e-3f), LongestMiter);
        // A turn within one step looks round enough with a single section, even where round joins
        // are asked for.
        if (_style.Join == LineJoin::Miter || std::abs(turn) <= _turnStep)
            return _sections.push_back({point, miter, -miter});
        const int steps = StepsFor(std::abs(turn));
        for (int step = 0; step <= steps; ++step) {
            const Vec2 round = Turned(LeftOf(in), turn * static_cast<float>(step) / static_cast<float>(steps));
            // Only the outer side is rounded, the left one in a clockwise turn; the inner side
            // stays at the miter point.
            _sections.push_back(turn > 0 ? Section{point, round, -miter} : Section{point, miter, -round});
        }
    }

    // Repeating the first section lets `AppendTo` join the last point back to the first.
    void Close() { _sections.push_back(Section(_sections.front())); }

    void AppendTo(std::vector<UiVertex>& out) const
    {
        // A line thinner than a pixel is drawn a pixel wide and fainter.
        const float width = std::max(_style.Width, _pixel), coverage = _style.Width / width;
        // The fade straddles the true edge: with a pixel of 1 and a width of 4, it runs from 1.5
        // to 2.5 around the edge at 2. A width of 0.25 is drawn with a solid half-width of 0, a
        // fade out to 1 and a coverage of 0.25.
        const float solid = (width - _pixel) / 2, faded = (width + _pixel) / 2;
        const auto across = [&](const Section& at) {
            return std::array{UiVertex::At(at.Center + at.Left * faded, _style.Tint, 0),
                              UiVertex::At(at.Center + at.Left * solid, _style.Tint, coverage * at.Coverage),
                              UiVertex::At(at.Center + at.Right * solid, _style.Tint, coverage * at.Coverage),
                              UiVertex::At(at.Center + at.Right * faded, _style.Tint, 0)};
        };
        for (size_t next = 1; next < _sections.size(); ++next) {
            const auto from = across(_sections[next - 1]), to = across(_sections[next]);
            for (size_t lane = 0; lane < 3; ++lane)
                AppendQuad(out, from[lane], to[lane], to[lane + 1], from[lane + 1]);
        }
    }

private:
    int StepsFor(float radians) const { return static_cast<int>(std::min(std::ceil(radians / _turnStep), 64.0f)); }

    const StrokeStyle& _style;
    float _pixel;
    // Computed from `_pixel`, so it has to be declared after it.
    float _turnStep;
    std::vector<Section> _sections;
};

} // namespace

void FillPath(UiMesh& mesh, std::span<const Contour> path, Color color)
{
    std::vector<Edge> edges;
    for (const auto& contour : path) {
        // A contour is filled as if closed, whatever `IsClosed` says, and one of fewer than three
        // points encloses nothing.
        for (size_t point = 0; point < contour.Points.size() && contour.Points.size() > 2; ++point)
            edges.push_back({contour.Points[point], contour.Points[(point + 1) % contour.Points.size()]});
    }
    edges = SplitAtCrossings(edges);
    auto& out = mesh.Use();
    const auto levels = Levels(edges);
    for (size_t next = 1; next < levels.size(); ++next)
        AppendRow(out, edges, levels[next - 1], levels[next], color);
    AppendFringe(out, edges, mesh.GetResolution().Pixel(), color);
}

void StrokeContour(UiMesh& mesh, const Contour& contour, const StrokeStyle& style)
{
    const auto& points = contour.Points;
    const size_t count = points.size();
    // The negated comparison also turns away a NaN width.
    if (count < 2 || !(style.Width > 0))
        return;
    const auto leaving = [&](size_t point) { return glm::normalize(points[(point + 1) % count] - points[point]); };

    Stroker stroker(style, mesh.GetResolution());
    for (size_t point = 0; point < count; ++point) {
        // On a closed contour every point is a joint, and the first takes its incoming direction
        // from the last. On an open one the first and last points are ends, so `leaving` never
        // wraps around.
        if (contour.IsClosed || (point > 0 && point + 1 < count))
            stroker.AddJoint(points[point], leaving((point + count - 1) % count), leaving(point));
        else
            stroker.AddEnd(points[point], point == 0 ? -leaving(0) : leaving(point - 1), point == 0);
    }
    if (contour.IsClosed)
        stroker.Close();
    stroker.AppendTo(mesh.Use());
}

} // namespace ViviruZI::Toolkit
