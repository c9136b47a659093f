#pragma once

#include "Engine/Graphics/Gl/GlObject.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vectors.h"

#include <cstdint>
#include <vector>

namespace ViviruZI::Engine {

/// Shaders read these at attribute locations 0 to 3.
struct Vertex {
    Vec3 Position{0};
    Vec2 Uv{0};
    Color Tint = Colors::White;
    Vec3 Normal{0};

    bool operator==(const Vertex&) const = default;
};

/// Indexed triangles, sent to the GPU when they are next drawn.
class Mesh {
public:
    Mesh() = default;
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    /// Cheap to call every frame: geometry that has not changed costs neither an upload nor a redraw.
    void Set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }

    /// The middle of the box around the vertices.
    Vec3 Center() const { return _center; }
    /// How far the farthest vertex lies from the origin.
    float Reach() const { return _reach; }

    /// The radius of the ball about the origin that the triangles close around on every side, or 0 if they close
    /// around none. Whoever makes a closed mesh says so; new geometry forgets it.
    float EnclosedRadius() const { return _enclosedRadius; }
    void SetEnclosedRadius(float radius) { _enclosedRadius = radius; }

    /// Draws with the current program and state.
    void Draw() const;

private:
    void Upload() const;

    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
    Vec3 _center{0};
    float _reach = 0;
    float _enclosedRadius = 0;
    mutable GlObject _vertexArray;
    mutable GlObject _vertexBuffer;
    mutable GlObject _indexBuffer;
    mutable bool _needsUpload = true;
};

} // namespace ViviruZI::Engine
