/*
 * Draws one shared quad, made on the first call, with the given material over the whole viewport.
 */
#include "Engine/Graphics/Rendering/FillViewport.h"

#include "Engine/Graphics/Meshes/Primitives.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Math/Rotations.h"

namespace ViviruZI::Engine {

void FillViewport(const Material& material, const Texture* source)
{
    static const auto quad = Primitives::Quad();
    material.State().Apply(false);
    const ShaderProgram& program = material.Bind(source);
    // Doubled, the quad's corners at ±0.5 reach ±1, the edges of clip space under an identity
    // projection.
    program.Set("_ObjectToWorld", Compose(Vec3(0), NoRotation, Vec3(2)));
    program.Set("_ViewProjection", Mat4(1));
    program.Set("_EyeIndex", 0);
    quad->Draw();
}

} // namespace ViviruZI::Engine
