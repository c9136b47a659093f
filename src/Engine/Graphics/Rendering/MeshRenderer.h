#pragma once

#include "Engine/Graphics/Rendering/Drawable.h"

#include <memory>

namespace ViviruZI::Engine {

class Material;
class Mesh;

/// Draws a mesh with a material at its node; nothing while either is missing, or while "_Color" blends to nothing.
class MeshRenderer : public Drawable {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh);
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material);

    int RenderQueue() const override;
    bool WritesDepth() const override;
    /// When its mesh encloses the eye, and its material is opaque and passes every pixel.
    bool HidesBackground(const RenderView& view) const override;
    Vec3 SortPosition() const override;
    void Draw(const RenderView& view) override;

private:
    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
};

} // namespace ViviruZI::Engine
