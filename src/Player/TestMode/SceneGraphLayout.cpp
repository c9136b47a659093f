/*
 * Turns the scene graph into pixel geometry: card positions, exit dots, edge curves, hit tests and
 * the painted edges. PlaceCards comes first, because it writes the node heights into the graph and
 * fills the Placement, and the functions that take both rely on the two matching. TraceEdges
 * derives the curves from them; Bounds then gives the area of the curves, and DrawEdges paints
 * them relative to an origin.
 */
#include "Player/TestMode/SceneGraphLayout.h"

#include "Toolkit/Paint/Painter.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Player::TestMode::SceneGraphLayout {

using SceneGraphData::Graph;
using SceneGraphData::Node;
using Toolkit::Vec2;

namespace {

bool IsAuthored(const Graph& graph)
{
    const auto authored =
        std::ranges::count_if(graph.Nodes(), [](const Node& node) { return node.CanvasX && node.CanvasY; });
    // More than half of the nodes need both coordinates: 2 of 4 are too few, 3 of 5 are enough.
    return authored > 0 && static_cast<std::size_t>(authored) > graph.size() / 2;
}

/// Rows are `RowSpacing` apart, and further where a card is taller than that allows, so that no two cards overlap.
std::map<std::string, Vec2, std::less<>> GridPositions(const Graph& graph)
{
    std::map<int, std::vector<const Node*>> columns;
    for (const auto& node : graph.Nodes())
        columns[node.Column].push_back(&node);
    std::map<std::string, Vec2, std::less<>> positions;
    for (auto& [column, nodes] : columns) {
        // Before a layout has run all rows are equal, and the stable sort then keeps the graph's
        // order.
        std::ranges::stable_sort(nodes, {}, &Node::Row);
        float y = Padding;
        for (const auto* node : nodes) {
            // A column of -1, from a graph without a layout, is drawn as column 0.
            positions[node->Id] = {static_cast<float>(std::max(column, 0)) * ColSpacing + Padding, y};
            // If RowSpacing were 100 and RowGap 20, a card 150 high would put the next one 170
            // below its top, and a card 60 high would put it 100 below.
            y += std::max(RowSpacing, node->Height + RowGap);
        }
    }
    return positions;
}

} // namespace

float Placement::CardHeight(const Graph& graph, std::string_view id) const
{
    const auto* node = graph.Find(id);
    return node ? node->Height : CompactNodeHeight;
}

Placement PlaceCards(Graph& graph, bool detailed)
{
    // Heights have to be set before the grid is computed, which stacks cards by them. They are
    // stored in the graph, so placing it again in the other mode makes an earlier Placement stale.
    SceneGraphData::ComputeHeights(graph, detailed, CompactNodeHeight, DetailedElementsBase, DetailedElementStride,
                                   DetailedPadding);
    Placement placement{.Detailed = detailed, .NodeWidth = detailed ? DetailedNodeWidth : CompactNodeWidth};
    const auto grid = GridPositions(graph);
    if (IsAuthored(graph)) {
        // The least authored coordinates move to the padding and the distances stay: x values of
        // 500 and 700 become Padding and Padding + 200.
        float minX = std::numeric_limits<float>::max(), minY = minX;
        for (const auto& node : graph.Nodes())
            if (node.CanvasX && node.CanvasY) {
                minX = std::min(minX, *node.CanvasX);
                minY = std::min(minY, *node.CanvasY);
            }
        // A node that lacks either coordinate takes its place in the grid instead.
        for (const auto& node : graph.Nodes())
            placement.Positions[node.Id] = node.CanvasX && node.CanvasY
                                               ? Vec2(*node.CanvasX - minX + Padding, *node.CanvasY - minY + Padding)
                                               : grid.at(node.Id);
    } else {
        placement.Positions = grid;
    }
    // Nodes without edges get no entry, which also keeps CompactDots from dividing by zero.
    for (const auto& node : graph.Nodes())
        if (!node.Edges.empty())
            placement.Dots[node.Id] = detailed ? DotSpacing{} : CompactDots(node.Height, node.Edges.size());
    return placement;
}

DotSpacing CompactDots(float cardHeight, std::size_t edges)
{
    const auto n = static_cast<float>(edges);
    // n dots have n - 1 gaps between them, hence the one gap taken off. A single dot keeps the
    // default size on a card of any height.
    if (edges == 1 || n * (DotSize + DotGap) - DotGap <= cardHeight - 8)
        return {};
    // Where the default does not fit, a height of 68 and 6 edges leave 10 px per edge: a dot of 7
    // and a gap of 3. The lower limits of 4 and 1 take precedence over fitting the card.
    const float each = (cardHeight - 8) / n;
    return {.Size = std::max(4.0f, 0.7f * each), .Gap = std::max(1.0f, 0.3f * each)};
}

float ExitY(const Placement& placement, const Node& node, std::size_t index)
{
    // The node must have a position, or `at` throws.
    const float y = placement.Positions.at(node.Id).y;
    // A detailed card has its exits beside the element rows, so the edges of one random choice
    // start at the same point.
    if (placement.Detailed)
        return y + DetailedElementsBase + DetailedElementStride * static_cast<float>(node.Edges[index].ElementIndex) +
               13;
    const auto found = placement.Dots.find(node.Id);
    const DotSpacing dots = found == placement.Dots.end() ? DotSpacing{} : found->second;
    const auto n = static_cast<float>(node.Edges.size());
    // Centres the column of dots on the card. At y 0 and height 60, three dots of 8 with gaps of 4
    // take 32 px, and their centres lie at 18, 30 and 42.
    return y + node.Height / 2 - ((dots.Gap + dots.Size) * n - dots.Gap) / 2 + dots.Size / 2 +
           (dots.Gap + dots.Size) * static_cast<float>(index);
}

Vec2 Extent(const Graph& graph, const Placement& placement)
{
    Vec2 extent{0, 0};
    for (const auto& [id, position] : placement.Positions) {
        // Leaves 200 px of room to the right of and below the outermost cards. Without positions
        // the extent stays zero.
        extent.x = std::max(extent.x, position.x + placement.NodeWidth + 200);
        extent.y = std::max(extent.y, position.y + placement.CardHeight(graph, id) + 200);
    }
    return extent;
}

const Node* CardAt(const Graph& graph, const Placement& placement, Vec2 point)
{
    // Walks backwards because later cards are drawn over earlier ones, so the topmost card under
    // the point wins. Points on the border count as hits.
    for (auto node = graph.Nodes().rbegin(); node != graph.Nodes().rend(); ++node) {
        const auto found = placement.Positions.find(node->Id);
        if (found == placement.Positions.end())
            continue;
        const Vec2 corner = found->second;
        if (point.x >= corner.x && point.x <= corner.x + placement.NodeWidth && point.y >= corner.y &&
            point.y <= corner.y + node->Height)
            return &*node;
    }
    return nullptr;
}

std::vector<Curve> TraceEdges(const Graph& graph, const Placement& placement)
{
    // All incoming edges are counted before the first is traced, since the spacing of the arrivals
    // at a card depends on their total. `drawn` then numbers them as they come.
    std::map<std::string, int, std::less<>> incoming, drawn;
    for (const auto& node : graph.Nodes())
        for (const auto& edge : node.Edges)
            if (edge.TargetId)
                ++incoming[*edge.TargetId];
    float maxBottom = 0;
    for (const auto& [id, position] : placement.Positions)
        maxBottom = std::max(maxBottom, position.y + placement.CardHeight(graph, id));
    const float routeBase = maxBottom + 40;
    int backward = 0;

    std::vector<Curve> curves;
    for (const auto& node : graph.Nodes()) {
        const auto source = placement.Positions.find(node.Id);
        if (source == placement.Positions.end())
            continue;
        const float x = source->second.x;
        const float startX = x + placement.NodeWidth;
        for (std::size_t i = 0; i < node.Edges.size(); ++i) {
            const auto& edge = node.Edges[i];
            const Vec2 start{startX, ExitY(placement, node, i)};
            if (!edge.TargetId) {
                // An ending has no card to reach, so its edge is a straight stub with no segments,
                // and the flag tells DrawEdges to draw it as a line.
                curves.push_back({node.Id, edge.Color, start, {}, start + Vec2(EndingStub, 0), true});
                continue;
            }
            const auto* target = graph.Find(*edge.TargetId);
            const auto goal = placement.Positions.find(*edge.TargetId);
            if (!target || goal == placement.Positions.end())
                continue;
            const float tx = goal->second.x, ty = goal->second.y;
            const float th = target->Height;
            const auto total = static_cast<float>(std::max(incoming[*edge.TargetId], 1));
            const auto k = static_cast<float>(drawn[*edge.TargetId]++);
            // Arrivals spread round the middle of the card's left side, at most 14 px apart and
            // closer on a crowded card. With a height of 60 and three edges, they end 16, 30 and
            // 44 px below its top.
            const float spacing = std::min((th - 12) / total, 14.0f);
            const Vec2 end{tx, ty + th / 2 - spacing * total / 2 + spacing / 2 + spacing * k};

            Curve curve{node.Id, edge.Color, start, {}, end};
            // The left sides are compared, so an edge to the same column or to its own card takes
            // the route below the cards.
            if (tx > x) {
                // The control points share the heights of the two ends, which makes the curve
                // leave and arrive horizontally; the minimum of 60 keeps a visible bend between
                // close cards.
                const float ctl = std::max({0.4f * std::abs(tx - startX), 0.5f * std::abs(end.y - start.y), 60.0f});
                curve.Segments.push_back({Vec2(startX + ctl, start.y), Vec2(tx - ctl, end.y), end});
            } else {
                // Backward edges run below the lowest card, each in a lane 10 px under the one
                // before: the third lies at routeBase + 20.
                const float routeY = routeBase + 10 * static_cast<float>(backward++);
                const float hh = std::max({std::abs(routeY - start.y), std::abs(routeY - end.y), 80.0f});
                const float midX = (startX + tx) / 2;
                // The two halves meet at midX with their inner control points on the same height,
                // so the join has no kink.
                curve.Segments.push_back(
                    {Vec2(startX + hh / 2, start.y), Vec2(midX + 0.3f * hh, routeY), Vec2(midX, routeY)});
                curve.Segments.push_back({Vec2(midX - 0.3f * hh, routeY), Vec2(tx - hh / 2, end.y), end});
            }
            curves.push_back(std::move(curve));
        }
    }
    return curves;
}

Toolkit::Rect Bounds(std::span<const Curve> curves)
{
    // A cubic curve lies within the hull of its points; the dot reaches 5 px round its centre.
    constexpr float Margin = 6;
    // The limits start inverted so that the first point sets both; with no curves they would stay
    // so, hence the empty result below.
    Vec2 least{std::numeric_limits<float>::max()}, most{std::numeric_limits<float>::lowest()};
    const auto take = [&](Vec2 point) {
        least = glm::min(least, point);
        most = glm::max(most, point);
    };
    for (const auto& curve : curves) {
        take(curve.Start);
        take(curve.End);
        for (const auto& segment : curve.Segments)
            for (const Vec2 point : segment)
                take(point);
    }
    if (curves.empty())
        return {};
    // The margin counts on both sides: points from x 10 to 110 give a left side of 4 and a width
    // of 112.
    return {least.x - Margin, least.y - Margin, most.x - least.x + 2 * Margin, most.y - least.y + 2 * Margin};
}

void DrawEdges(Toolkit::Painter& painter, std::span<const Curve> curves, Vec2 origin)
{
    for (const auto& curve : curves) {
        const Toolkit::StrokeStyle line{.Tint = curve.Color, .Width = 2, .Cap = Toolkit::LineCap::Round};
        painter.BeginPath().MoveTo(curve.Start - origin);
        if (curve.ToEnding) {
            painter.LineTo(curve.End - origin).Stroke(line);
            // Endings get no dot, as there is no card for it to touch.
            continue;
        }
        for (const auto& [control1, control2, end] : curve.Segments)
            painter.BezierTo(control1 - origin, control2 - origin, end - origin);
        painter.Stroke(line);
        // The line is stroked before this new path begins, so that the dot is filled on its own.
        painter.BeginPath().Arc(curve.End - origin, 5, 0, 360).Fill(curve.Color);
    }
}

} // namespace ViviruZI::Player::TestMode::SceneGraphLayout
