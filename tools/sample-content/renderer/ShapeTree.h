#pragma once

#include "Shape.h"

#include <span>
#include <vector>

namespace ViviruZI::Rooms {

struct Hit {
    const Shape* Target = nullptr;
    float Distance = Far;
};

/// Shapes in nested boxes, so that a ray meets only the few that lie near its path.
class ShapeTree {
public:
    ShapeTree() = default;

    /// The shapes must outlive the tree.
    explicit ShapeTree(std::span<const Shape> shapes);

    [[nodiscard]] Bounds Extent() const { return _nodes.empty() ? Bounds{} : _nodes.front().Extent; }
    [[nodiscard]] Hit Nearest(const Ray& ray, float limit) const;
    [[nodiscard]] bool Blocks(const Ray& ray, float limit) const;
    [[nodiscard]] bool Contains(Vec3 point) const { return !_nodes.empty() && Contains(point, 0); }

private:
    /// Holds one shape, or the two nodes from `FirstChild` on.
    struct Node {
        Bounds Extent;
        const Shape* Leaf = nullptr;
        std::size_t FirstChild = 0;
    };

    void Divide(std::size_t index, std::span<Node> leaves, int depth);
    [[nodiscard]] bool Contains(Vec3 point, std::size_t index) const;
    [[nodiscard]] Hit Walk(const Ray& ray, float limit, bool anyWillDo) const;

    std::vector<Node> _nodes;
};

} // namespace ViviruZI::Rooms
