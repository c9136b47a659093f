/*
 * Draws a mesh at its node's transform, and tells the scene renderer beforehand how to sort it and
 * whether depth or a background is needed. Mesh and material may each be null, which the methods
 * that look into them test first.
 */
#include "Engine/Graphics/Rendering/MeshRenderer.h"

#include "Engine/Graphics/Meshes/Mesh.h"
#include "Engine/Graphics/Rendering/Frustum.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Redraw.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace ViviruZI::Engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : _mesh(std::move(mesh)), _material(std::move(material))
{
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh)
{
    SetVisibleState(_mesh, mesh);
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material)
{
    SetVisibleState(_material, material);
}

int MeshRenderer::RenderQueue() const
{
    return _material ? _material->State().Queue : RenderQueues::Geometry;
}

bool MeshRenderer::WritesDepth() const
{
    return _mesh && _material && _material->State().DepthWrite;
}

bool MeshRenderer::HidesBackground(const RenderView& view) const
{
    if (!_mesh || !_material || !(_mesh->EnclosedRadius() > 0))
        return false;
    const RenderState& state = _material->State();
    // Blending, a depth test or culled faces could each let the background show through.
    if (state.Blend != BlendMode::Opaque || (state.DepthTest && view.HasDepth) || state.Cull != CullMode::None)
        return false;
    // Every line of sight then meets the mesh, and within the depth range.
    const Vec3 scale = glm::abs(GetNode().WorldScale());
    // The smallest scale shrinks the enclosed radius and the largest stretches the reach, so an
    // uneven scale errs towards drawing the background. With both radii 1, scale 50 and the eye 2
    // from the node, 48 exceeds 0.1 and 52 stays below 1000.
    const float inside = _mesh->EnclosedRadius() * std::min({scale.x, scale.y, scale.z});
    const float outside = _mesh->Reach() * std::max({scale.x, scale.y, scale.z});
    const float offCentre = glm::distance(view.EyePosition, GetNode().Position());
    return inside - offCentre > 10 * EyeFrustum::Near && outside + offCentre < EyeFrustum::Far;
}

Vec3 MeshRenderer::SortPosition() const
{
    return GetNode().TransformPoint(_mesh ? _mesh->Center() : Vec3(0));
}

void MeshRenderer::Draw(const RenderView& view)
{
    if (!_mesh || !_material)
        return;
    const RenderState& state = _material->State();
    if (state.Blend == BlendMode::Alpha && _material->MainColor().A <= 0)
        return;

    state.Apply(view.HasDepth);
    const ShaderProgram& program = _material->Bind();
    // These follow `Bind`, which makes the program current and may clear uniforms that the
    // material has no value for.
    program.Set("_ObjectToWorld", GetNode().LocalToWorld());
    program.Set("_ViewProjection", view.ViewProjection);
    program.Set("_EyePosition", view.EyePosition);
    program.Set("_EyeIndex", view.EyeIndex);

    const Vec3 scale = GetNode().WorldScale();
    // Mirroring along one or three axes reverses the winding: (-1, 1, 1) gives -1, but (-1, -1, 1)
    // gives 1 and keeps it.
    const bool isMirrored = scale.x * scale.y * scale.z < 0;
    glFrontFace(isMirrored ? GL_CCW : GL_CW);
    _mesh->Draw();
    // Put back because `Clear` sets it only once for the whole picture.
    glFrontFace(GL_CW);
}

} // namespace ViviruZI::Engine
