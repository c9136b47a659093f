/*
 * Gathers ellipsoids and capsules as vertices and indices, which AddTo turns into a new mesh with
 * its own renderer. Both shapes come from one shared ball that AddBall scales, stretches, turns
 * and appends. AddTo does not empty the gathered lists, so later shapes join the earlier ones.
 */
#include "XR/Models/ModelBuilder.h"

#include "Engine/Graphics/Meshes/Primitives.h"
#include "Engine/Graphics/Rendering/Material.h"

namespace ViviruZI::XR {

using namespace Engine;

ModelBuilder& ModelBuilder::Ellipsoid(Vec3 centre, Vec3 size, Color color, Quat rotation)
{
    AddBall(centre, size, 0, rotation, color);
    return *this;
}

ModelBuilder& ModelBuilder::Capsule(Vec3 from, Vec3 to, float thickness, Color color)
{
    const float length = glm::distance(from, to);
    // The ball stretches along its up axis, so the quarter turn lays that axis along the rod. Ends
    // no more than 0.01 mm apart give no usable direction, and the shape stays unturned.
    const Quat upAlongRod = length > 1e-5f ? LookRotation(to - from) * Euler(90, 0) : NoRotation;
    AddBall((from + to) / 2.0f, Vec3(thickness), length, upAlongRod, color);
    return *this;
}

MeshRenderer& ModelBuilder::AddTo(Node& node) const
{
    auto& renderer =
        node.Add<MeshRenderer>(std::make_shared<Mesh>(_vertices, _indices), Material::Create("Shaded", HeldSolidState));
    renderer.SetSortingOrder(HeldSortingOrder);
    return renderer;
}

/// The ball's upper and lower halves are drawn `stretch` apart; an odd number of rows leaves no ring on the equator.
void ModelBuilder::AddBall(Vec3 centre, Vec3 size, float stretch, Quat rotation, Color color)
{
    static const auto ball = Primitives::Sphere(16, 9);
    // Indices go first, while the vertex count is still the offset of this ball: after 100
    // vertices, index 3 becomes 103.
    for (const auto index : ball->Indices())
        _indices.push_back(static_cast<std::uint32_t>(_vertices.size()) + index);
    for (const auto& vertex : ball->Vertices()) {
        const Vec3 local = vertex.Position * size + Axis::Up * std::copysign(stretch / 2, vertex.Position.y);
        // Normals are divided by the size, not multiplied, to stay perpendicular to an unevenly
        // scaled surface.
        _vertices.push_back(
            {centre + rotation * local, vertex.Uv, color, rotation * Normalized(vertex.Position / size)});
    }
}

} // namespace ViviruZI::XR
