/*
 * Builds a binary tree of bounding boxes over shapes and searches it for ray hits and enclosed
 * points. The constructor makes one leaf per shape, and Divide splits them recursively, storing
 * siblings side by side in one vector. Walk serves both Nearest and Blocks, which differ only in
 * how soon it may stop. Without shapes there are no nodes, and a search finds nothing.
 */
#include "ShapeTree.h"

#include <array>
#include <stdexcept>

namespace ViviruZI::Rooms {
namespace {

// Divide throws before a node with several shapes reaches this depth, so the waiting list in Walk,
// which gains at most one entry per level, cannot overflow.
constexpr int MaxDepth = 64;

/// Three orders are along an axis. The fourth is by size, which parts walls and floors from the things in a room.
constexpr int OrderCount = 4;

float OrderKey(const Bounds& bounds, int order)
{
    return order < 3 ? bounds.Min[order] + bounds.Max[order] : bounds.Area();
}

} // namespace

ShapeTree::ShapeTree(std::span<const Shape> shapes)
{
    std::vector<Node> leaves;
    for (const Shape& shape : shapes)
        leaves.push_back({shape.Extent(), &shape});
    if (leaves.empty())
        return;
    _nodes.resize(1);
    Divide(0, leaves, 1);
}

Hit ShapeTree::Nearest(const Ray& ray, float limit) const
{
    return Walk(ray, limit, false);
}

bool ShapeTree::Blocks(const Ray& ray, float limit) const
{
    return Walk(ray, limit, true).Target != nullptr;
}

/// Cuts where the halves are cheapest to search: the chance to meet one grows with its area.
void ShapeTree::Divide(std::size_t index, std::span<Node> leaves, int depth)
{
    if (leaves.size() == 1) {
        _nodes[index] = leaves.front();
        return;
    }
    if (depth == MaxDepth)
        throw std::runtime_error("too many shapes lie in one place");

    const auto sortBy = [&](int order) {
        std::ranges::sort(leaves, {}, [order](const Node& leaf) { return OrderKey(leaf.Extent, order); });
    };
    float leastCost = Far;
    std::vector<Node> bestOrder;
    std::size_t bestCut = 1;
    std::vector<float> costFrom(leaves.size());
    for (int order = 0; order < OrderCount; ++order) {
        sortBy(order);
        Bounds after;
        // Sweeps from the back so that costFrom[cut] prices all leaves from `cut` on. With four
        // leaves and cut 1, that is their box's area times 3, to which the next loop adds the
        // first leaf's area times 1.
        for (std::size_t cut = leaves.size(); cut-- > 0;) {
            after.Include(leaves[cut].Extent);
            costFrom[cut] = after.Area() * static_cast<float>(leaves.size() - cut);
        }
        _nodes[index].Extent = after;

        const float earlierCost = leastCost;
        Bounds before;
        for (std::size_t cut = 1; cut < leaves.size(); ++cut) {
            before.Include(leaves[cut - 1].Extent);
            if (const float cost = before.Area() * static_cast<float>(cut) + costFrom[cut]; cost < leastCost) {
                leastCost = cost;
                bestCut = cut;
            }
        }
        // The next order sorts the same leaves again, so the best order so far has to be copied.
        if (leastCost < earlierCost)
            bestOrder.assign(leaves.begin(), leaves.end());
    }

    // Nodes are reached by index here because resizing may move them.
    const std::size_t firstChild = _nodes[index].FirstChild = _nodes.size();
    _nodes.resize(firstChild + 2);
    Divide(firstChild, std::span(bestOrder).first(bestCut), depth + 1);
    Divide(firstChild + 1, std::span(bestOrder).subspan(bestCut), depth + 1);
}

bool ShapeTree::Contains(Vec3 point, std::size_t index) const
{
    const Node& node = _nodes[index];
    if (!node.Extent.Contains(point))
        return false;
    return node.Leaf ? node.Leaf->Contains(point)
                     : Contains(point, node.FirstChild) || Contains(point, node.FirstChild + 1);
}

Hit ShapeTree::Walk(const Ray& ray, float limit, bool anyWillDo) const
{
    struct Visit {
        const Node* Place;
        float Entry;
    };

    // Starting at the limit rules out hits at or beyond it, and a miss hands the limit back as its
    // distance.
    Hit hit{nullptr, limit};
    if (_nodes.empty())
        return hit;
    const Vec3 inverseDirection = 1.0F / ray.Direction;
    const auto visit = [&](std::size_t index) {
        return Visit{&_nodes[index], _nodes[index].Extent.Entry(ray.Origin, inverseDirection, hit.Distance)};
    };

    std::array<Visit, MaxDepth> waiting;
    std::size_t waitingCount = 0;
    for (Visit next = visit(0);; next = waiting[--waitingCount]) {
        // Goes down into the nearer child first, so that an early hit lets boxes behind it be
        // skipped.
        while (next.Entry < hit.Distance && !next.Place->Leaf) {
            Visit other = visit(next.Place->FirstChild + 1);
            next = visit(next.Place->FirstChild);
            if (other.Entry < next.Entry)
                std::swap(next, other);
            if (other.Entry != Far)
                waiting[waitingCount++] = other;
        }
        if (next.Entry < hit.Distance) {
            if (const float distance = next.Place->Leaf->Distance(ray); distance < hit.Distance)
                hit = {next.Place->Leaf, distance};
        }
        // Returning on an empty list also keeps the loop from taking an entry that is not there.
        if (waitingCount == 0 || (anyWillDo && hit.Target))
            return hit;
    }
}

} // namespace ViviruZI::Rooms
