#include "Engine/Graphics/Rendering/MeshRenderer.h"

#include "Engine/Graphics/Meshes/Mesh.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Redraw.h"

#include <epoxy/gl.h>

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
    program.Set("_ObjectToWorld", GetNode().LocalToWorld());
    program.Set("_ViewProjection", view.ViewProjection);
    program.Set("_EyePosition", view.EyePosition);
    program.Set("_EyeIndex", view.EyeIndex);

    const Vec3 scale = GetNode().WorldScale();
    const bool isMirrored = scale.x * scale.y * scale.z < 0;
    glFrontFace(isMirrored ? GL_CCW : GL_CW);
    _mesh->Draw();
    glFrontFace(GL_CW);
}

} // namespace ViviruZI::Engine
