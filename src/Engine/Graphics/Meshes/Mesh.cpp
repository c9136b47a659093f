/*
 * Keeps triangles in main memory and copies them to the GPU only when a draw finds them changed.
 * `Set` checks and measures new geometry and marks it stale without calling OpenGL; `Draw` then
 * uploads it if needed, so only drawing needs a current context.
 */
#include "Engine/Graphics/Meshes/Mesh.h"

#include "Engine/Scene/Redraw.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace ViviruZI::Engine {

namespace {

void DescribeAttribute(GLuint location, GLint floats, std::size_t offset)
{
    // The pointer call records whichever buffer is bound to GL_ARRAY_BUFFER at that moment, so the
    // vertices must be bound first. `offset` counts bytes into that buffer.
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
}

template <typename T>
void Fill(GLenum target, const GlObject& buffer, const std::vector<T>& items)
{
    glBindBuffer(target, buffer.Id());
    glBufferData(target, static_cast<GLsizeiptr>(items.size() * sizeof(T)), items.data(), GL_STATIC_DRAW);
}

} // namespace

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
{
    Set(std::move(vertices), std::move(indices));
}

void Mesh::Set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
{
    if (vertices == _vertices && indices == _indices)
        return;
    // Three vertices allow indices up to 2. The check comes before the moves, so a throw leaves
    // the old geometry whole.
    if (!indices.empty() && std::ranges::max(indices) >= vertices.size())
        throw std::out_of_range("A triangle names a vertex that the mesh does not have");
    _vertices = std::move(vertices);
    _indices = std::move(indices);

    // Vertices at (1, 0, 0) and (3, 0, 0) give the centre (2, 0, 0) but a reach of 3, measured
    // from the origin. No vertices give zero for both.
    Vec3 low = _vertices.empty() ? Vec3(0) : _vertices.front().Position;
    Vec3 high = low;
    _reach = 0;
    for (const Vertex& vertex : _vertices) {
        low = glm::min(low, vertex.Position);
        high = glm::max(high, vertex.Position);
        _reach = std::max(_reach, glm::length(vertex.Position));
    }
    _center = (low + high) / 2.0f;
    _enclosedRadius = 0;
    _needsUpload = true;
    RequestRedraw();
}

void Mesh::Draw() const
{
    if (_needsUpload || !_vertexArray)
        Upload();
    glBindVertexArray(_vertexArray.Id());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

void Mesh::Upload() const
{
    if (!_vertexArray) {
        _vertexArray = GlObject(GlKind::VertexArray);
        _vertexBuffer = GlObject(GlKind::Buffer);
        _indexBuffer = GlObject(GlKind::Buffer);
    }
    // Bound before the buffers are filled, because the vertex array remembers the index buffer
    // bound while it is current.
    glBindVertexArray(_vertexArray.Id());
    Fill(GL_ARRAY_BUFFER, _vertexBuffer, _vertices);
    Fill(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer, _indices);
    DescribeAttribute(0, 3, offsetof(Vertex, Position));
    DescribeAttribute(1, 2, offsetof(Vertex, Uv));
    DescribeAttribute(2, 4, offsetof(Vertex, Tint));
    DescribeAttribute(3, 3, offsetof(Vertex, Normal));
    _needsUpload = false;
}

} // namespace ViviruZI::Engine
