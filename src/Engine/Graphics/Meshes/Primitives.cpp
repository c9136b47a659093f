#include "Engine/Graphics/Meshes/Primitives.h"

#include "Engine/Math/Rotations.h"
#include "Engine/Math/Scalars.h"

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

} // namespace

std::shared_ptr<Mesh> Quad()
{
    return Squares({NoRotation}, 0);
}

std::shared_ptr<Mesh> Cube()
{
    return Squares({NoRotation, Euler(0, 90), Euler(0, 180), Euler(0, -90), Euler(90, 0), Euler(-90, 0)}, 0.5f);
}

std::shared_ptr<Mesh> Sphere(int columns, int rows)
{
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column <= columns; ++column) {
            const Vec2 uv = Vec2(column, row) / Vec2(columns, rows);
            // The last column repeats the first one's very numbers, or the seam would show cracks.
            const float yaw = (column == columns ? -0.5f : uv.x - 0.5f) * 2 * Pi;
            const float elevation = (uv.y - 0.5f) * Pi;
            const float level = row == 0 || row == rows ? 0 : std::cos(elevation);
            const Vec3 normal(std::sin(yaw) * level, std::sin(elevation), std::cos(yaw) * level);
            const auto here = static_cast<std::uint32_t>(vertices.size());
            vertices.push_back({normal / 2.0f, uv, Colors::White, normal});

            const auto above = here + static_cast<std::uint32_t>(columns) + 1;
            if (row < rows && column < columns)
                indices.insert(indices.end(), {here, here + 1, above, above, here + 1, above + 1});
        }
    }
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

} // namespace ViviruZI::Engine::Primitives
