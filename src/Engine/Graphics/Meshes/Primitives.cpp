#include "Engine/Graphics/Meshes/Primitives.h"

#include "Engine/Math/Rotations.h"
#include "Engine/Math/Scalars.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ViviruZI::Engine::Primitives {

namespace {

/// One square for each rotation, which faces -z and lies `offset` in front of the origin before it is turned.
std::shared_ptr<Mesh> Squares(std::initializer_list<Quat> rotations, float offset)
{
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const Quat rotation : rotations) {
        const auto first = static_cast<std::uint32_t>(vertices.size());
        for (const Vec2 uv : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)})
            vertices.push_back({rotation * Vec3(uv - 0.5f, -offset), uv, Colors::White, rotation * -Axis::Forward});
        indices.insert(indices.end(), {first, first + 2, first + 1, first + 2, first + 3, first + 1});
    }
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

/// The cells of a sphere of `columns` by `rows` between the given grid lines: columns from the sphere's back, rows
/// from its south pole.
std::shared_ptr<Mesh> SphereCells(int columns, int rows, std::pair<int, int> columnSpan, std::pair<int, int> rowSpan)
{
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    const int across = columnSpan.second - columnSpan.first;
    for (int row = rowSpan.first; row <= rowSpan.second; ++row) {
        for (int column = columnSpan.first; column <= columnSpan.second; ++column) {
            const Vec2 uv = Vec2(column, row) / Vec2(columns, rows);
            // The last column repeats the first one's very numbers, or the seam would show cracks.
            const float yaw = (column == columns ? -0.5f : uv.x - 0.5f) * 2 * Pi;
            const float elevation = (uv.y - 0.5f) * Pi;
            const float level = row == 0 || row == rows ? 0 : std::cos(elevation);
            const Vec3 normal(std::sin(yaw) * level, std::sin(elevation), std::cos(yaw) * level);
            const auto here = static_cast<std::uint32_t>(vertices.size());
            vertices.push_back({normal / 2.0f, uv, Colors::White, normal});

            const auto above = here + static_cast<std::uint32_t>(across) + 1;
            if (row < rowSpan.second && column < columnSpan.second)
                indices.insert(indices.end(), {here, here + 1, above, above, here + 1, above + 1});
        }
    }
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

} // namespace

std::shared_ptr<Mesh> Quad()
{
    return Squares({NoRotation}, 0);
}

std::shared_ptr<Mesh> Sphere(int columns, int rows)
{
    auto mesh = SphereCells(columns, rows, {0, columns}, {0, rows});
    // Each cell is flat, and comes no nearer the middle than the radius times the cosines of half its width and of
    // half its height.
    const auto inwards = [](int cells, float whole) { return std::cos(whole / 2 / static_cast<float>(cells)); };
    mesh->SetEnclosedRadius(0.5f * inwards(columns, 2 * Pi) * inwards(rows, Pi));
    return mesh;
}

std::shared_ptr<Mesh> SphereSection(int columns, int rows, Vec2 reach)
{
    // The grid lines on either side of the reach, counted from the sphere's back and its south pole.
    const auto span = [](int cells, float reach, float whole) -> std::pair<int, int> {
        const float share = std::min(reach / whole, 0.5f);
        return {static_cast<int>(std::floor((0.5f - share) * static_cast<float>(cells))),
                static_cast<int>(std::ceil((0.5f + share) * static_cast<float>(cells)))};
    };
    return SphereCells(columns, rows, span(columns, reach.x, 2 * Pi), span(rows, reach.y, Pi));
}

} // namespace ViviruZI::Engine::Primitives
