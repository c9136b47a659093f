/*
 * Reads a framebuffer into an image, top row first, and puts the caller's read binding back.
 */
#include "Engine/Graphics/Gl/Framebuffers.h"

#include <epoxy/gl.h>

namespace ViviruZI::Engine {

Image ReadFramebuffer(unsigned framebuffer, PixelSize size)
{
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    Image image(size.x, size.y);
    // Needs no pixel pack buffer bound, since OpenGL would then take the pointer as an offset into
    // it.
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    image.FlipVertically();
    return image;
}

} // namespace ViviruZI::Engine
