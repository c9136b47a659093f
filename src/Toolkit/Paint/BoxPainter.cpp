/*
 * Turns an element's computed style into triangles of a UiMesh: shadow or ring, background, then
 * borders, where later parts cover earlier ones. Shapes are outlines of points, and soft edges are
 * bands between two outlines whose coverage runs from 0 to 1. Outlines joined by a band must be
 * made with the same number of corner segments, because their points are matched by index. The
 * painters therefore choose that number once per shape and reuse it for its insets.
 */
#include "Toolkit/Paint/BoxPainter.h"

#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Math/Scalars.h"
#include "Toolkit/Paint/RoundedRect.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Toolkit {
namespace {

using Outline = std::vector<Vec2>;
using Vertices = std::vector<UiVertex>;

/// One edge of a band around a shape.
struct Rim {
    // Clockwise from the top left corner, with an equal number of points for each corner.
    Outline Points;
    float Coverage;
};

void AppendBandSegment(Vertices& out, const Rim& outer, const Rim& inner, size_t from, Color color)
{
    // Wraps round, so the last point joins the first and closes the band.
    const size_t to = (from + 1) % outer.Points.size();
    AppendQuad(out, UiVertex::At(outer.Points[from], color, outer.Coverage),
               UiVertex::At(outer.Points[to], color, outer.Coverage),
               UiVertex::At(inner.Points[to], color, inner.Coverage),
               UiVertex::At(inner.Points[from], color, inner.Coverage));
}

void AppendBand(Vertices& out, const Rim& outer, const Rim& inner, Color color)
{
    for (size_t point = 0; point < outer.Points.size(); ++point)
        AppendBandSegment(out, outer, inner, point, color);
}

/// In rows from the top down: a fan's long slivers would each cross many of a tiled rasteriser's tiles.
void AppendInterior(Vertices& out, const Outline& points, Color color)
{
    // Pairs points of the right side with points of the left, going down from the top edge. With 4
    // points there is one row, made of 0, 1, 2 and 3. With 8 the rows are 1-2-3-0, 0-3-4-7 and
    // 7-4-5-6. Adding the count keeps the unsigned left index from going below zero.
    const size_t count = points.size(), topRight = count / 4;
    for (size_t row = 0; row + 1 < count / 2; ++row) {
        const size_t right = topRight + row, left = count + topRight - 1 - row;
        AppendQuad(out, UiVertex::At(points[left % count], color), UiVertex::At(points[right], color),
                   UiVertex::At(points[right + 1], color), UiVertex::At(points[(left - 1) % count], color));
    }
}

void AppendShape(Vertices& out, const RoundedRect& shape, Color color, const Resolution& resolution)
{
    // Straight edges on whole pixels are sharp already, so they need no fading band.
    if (resolution.IsOnGrid && !shape.IsRounded())
        return AppendInterior(out, shape.Outline(0), color);
    const int segments = shape.CornerSegments(resolution.Scale);
    // The fade is one pixel wide and centred on the true edge: full coverage half a pixel inside,
    // none half a pixel outside.
    const float half = resolution.Pixel() / 2;
    const Rim inner{shape.Inset(half).Outline(segments), 1};
    AppendInterior(out, inner.Points, color);
    AppendBand(out, {shape.Inset(-half).Outline(segments), 0}, inner, color);
}

// The blur reaches as far inwards as outwards from the shadow's edge, split into bands that
// approximate a smooth curve with straight pieces.
void PaintShadow(UiMesh& mesh, const RoundedRect& border, const Shadow& shadow)
{
    constexpr int Bands = 6;
    // Even a shadow without blur keeps half a pixel on either side, so its edge is smoothed.
    const float blur = std::max(shadow.Blur, mesh.GetResolution().Pixel() / 2);
    auto shape = border.Inset(-shadow.Spread);
    shape.Box.X += shadow.Offset.x;
    shape.Box.Y += shadow.Offset.y;
    // Blurring rounds the corners too.
    for (float& radius : shape.Radii)
        radius = std::max(radius, blur / 2);

    // Counted on the largest outline, which has the widest corners.
    const int segments = shape.Inset(-blur).CornerSegments(0.5f);
    Rim outer{shape.Inset(-blur).Outline(segments), 0};
    for (int band = 1; band <= Bands; ++band) {
        const float depth = static_cast<float>(band) / Bands;
        // Depth runs from the outside in. With a blur of 6, band 1 ends 4 outside the edge, band 3
        // ends on it with a coverage of 0.5, and band 6 ends 6 inside with full coverage.
        Rim inner{shape.Inset(blur * (2 * depth - 1)).Outline(segments), Engine::SmoothStep(depth)};
        AppendBand(mesh.Use(), outer, inner, shadow.Tint);
        outer = std::move(inner);
    }
    // The solid middle starts one blur inside the shadow's edge and is drawn only if it can stick
    // out from under the box. An offset of 6 with a blur of 4 and no spread shows 2 of it; an
    // offset of 3 shows none.
    const bool showsBeyondBox = std::max(std::abs(shadow.Offset.x), std::abs(shadow.Offset.y)) + shadow.Spread > blur;
    if (showsBeyondBox)
        AppendInterior(mesh.Use(), outer.Points, shadow.Tint);
}

// Uses the spread as the ring's width; offset and blur play no part.
void PaintRing(UiMesh& mesh, const RoundedRect& border, const Shadow& ring)
{
    const float pixel = mesh.GetResolution().Pixel(), half = pixel / 2;
    // Two pixels at the least, on a panel drawn small too.
    const float width = std::max(ring.Spread, 2 * pixel);
    // The ring between a pixel of halo on the box's side and its full width on the ground's, so that it is set off
    // from a dark control on a light ground as from a light control on a dark one.
    const float gap = pixel, outside = gap + 2 * width;
    const int segments = border.Inset(-outside).CornerSegments(mesh.GetResolution().Scale);
    const auto rim = [&](float inset, float alpha) { return Rim{border.Inset(inset).Outline(segments), alpha}; };
    // Insets are negative outside the box. The outermost and innermost rims have no coverage, so
    // both ends fade over one pixel; the tint meets the halo without a fade.
    const Rim edge = rim(-outside - half, 0), solid = rim(-outside + half, 1), ringOuter = rim(-gap - width, 1);
    const Rim ringInner = rim(-gap, 1), inner = rim(-half, 1), box = rim(half, 0);
    AppendBand(mesh.Use(), edge, solid, ring.Halo);
    AppendBand(mesh.Use(), solid, ringOuter, ring.Halo);
    AppendBand(mesh.Use(), ringOuter, ringInner, ring.Tint);
    AppendBand(mesh.Use(), ringInner, inner, ring.Halo);
    AppendBand(mesh.Use(), inner, box, ring.Halo);
}

// Builds the shape once with its smoothed edge, cuts it into a strip between each pair of stops,
// and tints the vertices of each strip. The list of stops must not be empty.
void PaintGradient(UiMesh& mesh, const RoundedRect& shape, const Gradient& gradient)
{
    Vertices covered;
    // White, because the tints are multiplied in below and the faded edge has to survive that.
    AppendShape(covered, shape, Engine::Colors::White, mesh.GetResolution());

    const float angle = gradient.Degrees * Engine::DegreesToRadians;
    // 0 degrees points up and 90 to the right; the minus is there because y grows downwards.
    const Vec2 direction(std::sin(angle), -std::cos(angle));
    // Scaled so that progress is 0.5 at the centre and reaches 0 and 1 at the outermost corners.
    // At 90 degrees on a box 200 wide it grows by 1/200 per pixel, so x = 50 gives 0.25.
    const Vec2 slope = direction / glm::dot(glm::abs(direction), shape.Box.Size());
    const HalfSpace progress{{slope, 0}, 0.5f - glm::dot(slope, shape.Box.Center())};

    auto stops = gradient.Stops;
    // The end colours are carried on past 0 and 1, as the smoothed edge reaches slightly beyond
    // the box and stops may begin or end inside it.
    stops.insert(stops.begin(), {-1, stops.front().Tint});
    stops.push_back({2, stops.back().Tint});
    auto& out = mesh.Use();
    for (size_t next = 1; next < stops.size(); ++next) {
        const auto &from = stops[next - 1], &to = stops[next];
        // Two stops at one place make a hard change of colour. Their strip has no width and would
        // divide by zero.
        if (to.Position <= from.Position)
            continue;
        const HalfSpace strip[] = {{progress.Normal, progress.Offset - from.Position},
                                   {-progress.Normal, to.Position - progress.Offset}};
        // An index and not an iterator, since appending may move the vertices.
        const size_t first = out.size();
        AppendClipped(covered, strip, out);
        const auto start = UiVertex::At({}, from.Tint), end = UiVertex::At({}, to.Tint);
        for (auto& vertex : std::span(out).subspan(first)) {
            const float along = (progress.DistanceTo(vertex) - from.Position) / (to.Position - from.Position);
            for (const auto channel : {&UiVertex::R, &UiVertex::G, &UiVertex::B, &UiVertex::A})
                vertex.*channel *= Engine::Lerp(start.*channel, end.*channel, along);
        }
    }
}

// Draws the picture once, without tiling. A picture of 100 by 50 in a room of 200 by 200 fits by 2
// and 4: Cover takes 4 and gives 400 by 200, the smaller factor gives 200 by 100.
void PaintPicture(UiMesh& mesh, RoundedRect shape, const ComputedStyle& style,
                  const std::shared_ptr<Engine::Texture>& picture)
{
    const Vec2 room = shape.Box.Size(), fit = room / Vec2(picture->Size());
    Vec2 size = room;
    if (style.BackgroundSize != BackgroundSize::Stretch)
        size = Vec2(picture->Size()) *
               (style.BackgroundSize == BackgroundSize::Cover ? std::max(fit.x, fit.y) : std::min(fit.x, fit.y));
    // The spare room is negative where the picture is larger, so a position of 50% on 200 - 400
    // starts it at -100 and crops both sides equally.
    const Vec2 origin(style.BackgroundPosition.X.Of(room.x - size.x), style.BackgroundPosition.Y.Of(room.y - size.y));
    // A picture that leaves room free is drawn as its own plain rectangle, without the box's
    // rounded corners. Half a pixel of tolerance absorbs rounding.
    if (size.x < room.x - 0.5f || size.y < room.y - 0.5f)
        shape = {{origin.x, origin.y, size.x, size.y}};

    auto& out = mesh.Use({Ink::Kinds::Picture, picture});
    const size_t first = out.size();
    AppendShape(out, shape, style.BackgroundTint, mesh.GetResolution());
    for (auto& vertex : std::span(out).subspan(first)) {
        vertex.U = (vertex.X - origin.x) / size.x;
        // V runs upwards while y runs downwards, so the picture's top gets 1.
        vertex.V = 1 - (vertex.Y - origin.y) / size.y;
    }
}

void PaintBorders(UiMesh& mesh, const RoundedRect& shape, const ComputedStyle& style)
{
    const auto& resolution = mesh.GetResolution();
    const Color colors[] = {style.BorderTopColor, style.BorderRightColor, style.BorderBottomColor,
                            style.BorderLeftColor};
    Sides widths{style.BorderTopWidth, style.BorderRightWidth, style.BorderBottomWidth, style.BorderLeftWidth};
    if (widths == Sides{})
        return;
    // A border that is set stays at least one pixel wide, even if snapping would make it vanish.
    for (float& width : widths)
        width = width > 0 ? std::max(resolution.Snap(width), resolution.Pixel()) : 0;

    const int segments = shape.CornerSegments(resolution.Scale);
    const float half = resolution.Pixel() / 2;
    const auto hole = shape.Inset(widths);
    // Three bands lie between these four rims: fading in at the outer edge, solid, and fading out
    // at the hole.
    const Rim rims[] = {{shape.Inset(-half).Outline(segments), 0},
                        {shape.Inset(half).Outline(segments), 1},
                        {hole.Inset(-half).Outline(segments), 1},
                        {hole.Inset(half).Outline(segments), 0}};
    const size_t perCorner = static_cast<size_t>(segments) + 1;
    for (size_t point = 0; point < 4 * perCorner; ++point) {
        // A side reaches halfway into each of its corners.
        const size_t side = (point + 4 * perCorner - perCorner / 2) / perCorner % 4;
        for (size_t band = 0; band < 3 && widths[side] > 0 && colors[side].A > 0; ++band)
            AppendBandSegment(mesh.Use(), rims[band], rims[band + 1], point, colors[side]);
    }
}

} // namespace

void PaintBox(UiMesh& mesh, const ComputedStyle& style, Vec2 size)
{
    // Written as a negation so that a NaN size is turned away too.
    if (!(size.x > 0 && size.y > 0))
        return;
    const auto shape = RoundedRect::BorderOf(style, size);
    if (style.BoxShadow.Tint.A > 0 && style.BoxShadow.IsRing)
        PaintRing(mesh, shape, style.BoxShadow);
    else if (style.BoxShadow.Tint.A > 0)
        PaintShadow(mesh, shape, style.BoxShadow);

    const auto& backdrop = style.BackgroundImage;
    // A colour under an opaque gradient would show only as a fringe along the smoothed edge.
    const bool isColorCovered =
        backdrop.Ramp && std::ranges::all_of(backdrop.Ramp->Stops, [](const auto& stop) { return stop.Tint.A >= 1; });
    if (style.BackgroundColor.A > 0 && !isColorCovered)
        AppendShape(mesh.Use(), shape, style.BackgroundColor, mesh.GetResolution());
    // A gradient takes precedence over a picture, and a named asset over a picture set directly.
    // Without either, nothing is drawn here.
    if (backdrop.Ramp)
        PaintGradient(mesh, shape, *backdrop.Ramp);
    else if (const auto picture =
                 backdrop.Asset.empty() ? backdrop.Picture : Engine::Texture::FromAsset(backdrop.Asset))
        PaintPicture(mesh, shape, style, picture);
    PaintBorders(mesh, shape, style);
}

} // namespace ViviruZI::Toolkit
