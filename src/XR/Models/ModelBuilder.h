#pragma once

#include "Engine/Graphics/Gl/RenderState.h"
#include "Engine/Graphics/Meshes/Mesh.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "Engine/Scene/Node.h"

namespace ViviruZI::XR {

/// Panels are not depth-tested, so whatever the user holds is drawn after them, solid or not.
inline constexpr int HeldSortingOrder = 30000;
inline constexpr Engine::RenderState HeldSolidState{Engine::RenderQueues::Transparent};

/// Joins rounded shapes into one mesh. Sizes are full widths, in metres.
class ModelBuilder {
public:
    ModelBuilder& Ellipsoid(Engine::Vec3 centre, Engine::Vec3 size, Engine::Color color,
                            Engine::Quat rotation = Engine::NoRotation);
    /// A rod with round ends.
    ModelBuilder& Capsule(Engine::Vec3 from, Engine::Vec3 to, float thickness, Engine::Color color);

    void WriteTo(Engine::Mesh& mesh) const { mesh.Set(_vertices, _indices); }
    /// Shows the shapes at a node, shaded, as something that the user holds.
    Engine::MeshRenderer& AddTo(Engine::Node& node) const;

private:
    void AddBall(Engine::Vec3 centre, Engine::Vec3 size, float stretch, Engine::Quat rotation, Engine::Color color);

    std::vector<Engine::Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

} // namespace ViviruZI::XR
