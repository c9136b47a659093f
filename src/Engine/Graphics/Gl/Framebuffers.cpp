#include "Engine/Graphics/Gl/Framebuffers.h"

#include "Engine/Graphics/Meshes/Primitives.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Math/Rotations.h"

#include <epoxy/gl.h>

namespace ViviruZI::Engine {

Image ReadFramebuffer(unsigned framebuffer, PixelSize size)
{
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    Image image(size.x, size.y);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    image.FlipVertically();
    return image;
}

void FillViewport(const Material& material, const Texture* source)
{
    static const auto quad = Primitives::Quad();
    material.State().Apply(false);
    const ShaderProgram& program = material.Bind(source);
    program.Set("_ObjectToWorld", Compose(Vec3(0), NoRotation, Vec3(2)));
    program.Set("_ViewProjection", Mat4(1));
    program.Set("_EyeIndex", 0);
    quad->Draw();
}

} // namespace ViviruZI::Engine
