/*
 * Cuts triangles to a set of half-spaces and gathers an element's vertices in runs that share one
 * ink. AppendClipped sorts out the triangles that need no cutting, then passes the rest through
 * Cut, which trims a polygon by one plane at a time while Between supplies the new corners. UiMesh
 * hands out the list to append to, and Bounds measures what has landed there.
 */
#include "Toolkit/Paint/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Toolkit {
namespace {

UiVertex Between(const UiVertex& from, const UiVertex& to, float t)
{
    const auto mix = [&](float UiVertex::* part) { return from.*part + (to.*part - from.*part) * t; };
    using V = UiVertex;
    return {mix(&V::X), mix(&V::Y), mix(&V::Z), mix(&V::U), mix(&V::V), mix(&V::R), mix(&V::G), mix(&V::B), mix(&V::A)};
}

// `kept` must not be the same vector as `polygon`, because it is emptied before the first corner
// is read.
void Cut(const std::vector<UiVertex>& polygon, const HalfSpace& bound, std::vector<UiVertex>& kept)
{
    kept.clear();
    for (size_t i = 0; i < polygon.size(); ++i) {
        const auto &from = polygon[i], &to = polygon[(i + 1) % polygon.size()];
        // A corner exactly on the plane counts as inside. With distances 3 and -1 the cut falls at
        // 3 / (3 + 1) = 0.75 of the way from the inner corner. The signs differ wherever a cut is
        // made, so the divisor is not zero there.
        const float fromDistance = bound.DistanceTo(from), toDistance = bound.DistanceTo(to);
        if (fromDistance >= 0)
            kept.push_back(from);
        // Always from the inner end, so that two triangles cut their shared edge at the very same point.
        if (fromDistance >= 0 && toDistance < 0)
            kept.push_back(Between(from, to, fromDistance / (fromDistance - toDistance)));
        else if (fromDistance < 0 && toDistance >= 0)
            kept.push_back(Between(to, from, toDistance / (toDistance - fromDistance)));
    }
}

} // namespace

void AppendClipped(std::span<const UiVertex> triangles, std::span<const HalfSpace> bounds, std::vector<UiVertex>& out)
{
    std::vector<UiVertex> polygon, kept;
    // The number of vertices must be a multiple of three, or the step would jump over `end`.
    for (const UiVertex *corners = triangles.data(), *end = corners + triangles.size(); corners != end; corners += 3) {
        bool isCut = false, isOutside = false;
        for (const auto& bound : bounds) {
            // Three corners beyond the same bound rule the triangle out. Corners beyond different
            // bounds do not, since its middle may still be inside, so that case goes on to be cut
            // and may end up empty.
            const int beyond = (bound.DistanceTo(corners[0]) < 0) + (bound.DistanceTo(corners[1]) < 0) +
                               (bound.DistanceTo(corners[2]) < 0);
            isCut |= beyond > 0;
            isOutside |= beyond == 3;
        }
        if (!isCut)
            out.insert(out.end(), corners, corners + 3);
        if (!isCut || isOutside)
            continue;

        polygon.assign(corners, corners + 3);
        for (const auto& bound : bounds) {
            Cut(polygon, bound, kept);
            polygon.swap(kept);
        }
        // Fans out from corner 0: five corners give three triangles, and fewer than three give
        // none.
        for (size_t i = 2; i < polygon.size(); ++i)
            out.insert(out.end(), {polygon[0], polygon[i - 1], polygon[i]});
    }
}

float Resolution::Snap(float length) const
{
    // Rounds to whole display pixels. At scale 2, a length of 1.3 becomes floor(2.6 + 0.5) / 2 =
    // 1.5.
    return IsOnGrid ? std::floor(length * Scale + 0.5f) / Scale : length;
}

std::vector<UiVertex>& UiMesh::Use(const Ink& ink)
{
    // Compares with the last run only, which keeps the order of drawing: solid, glyphs, solid
    // makes three runs. Adding a run may move the others, so a returned reference holds only until
    // the next call.
    if (_runs.empty() || _runs.back().With != ink)
        _runs.push_back({ink});
    return _runs.back().Vertices;
}

Rect UiMesh::Bounds() const
{
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const auto& run : _runs) {
        for (const auto& vertex : run.Vertices) {
            left = std::min(left, vertex.X);
            top = std::min(top, vertex.Y);
            right = std::max(right, vertex.X);
            bottom = std::max(bottom, vertex.Y);
        }
    }
    // Without vertices `left` is still infinite and above `right`, which gives the empty
    // rectangle.
    return left <= right ? Rect{left, top, right - left, bottom - top} : Rect{};
}

} // namespace ViviruZI::Toolkit
