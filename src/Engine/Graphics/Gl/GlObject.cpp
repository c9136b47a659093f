/*
 * Makes and deletes OpenGL names by kind, and stamps each with the number of the context it was
 * made in. Once the context is gone, the object tests false and its name is left alone.
 */
#include "Engine/Graphics/Gl/GlObject.h"

#include <epoxy/gl.h>

namespace ViviruZI::Engine {

namespace {
// Starts at 1, so that a default-constructed object, whose context is 0, does not match it.
unsigned currentContext = 1;
}

GlObject::GlObject(GlKind kind) : _kind(kind), _context(currentContext)
{
    switch (kind) {
    case GlKind::Texture: glGenTextures(1, &_id); break;
    case GlKind::Buffer: glGenBuffers(1, &_id); break;
    case GlKind::VertexArray: glGenVertexArrays(1, &_id); break;
    case GlKind::Framebuffer: glGenFramebuffers(1, &_id); break;
    case GlKind::Renderbuffer: glGenRenderbuffers(1, &_id); break;
    case GlKind::Program: _id = glCreateProgram(); break;
    }
}

GlObject::~GlObject()
{
    // In a newer context the same number may name something else, which deleting would destroy.
    if (!*this)
        return;
    switch (_kind) {
    case GlKind::Texture: glDeleteTextures(1, &_id); break;
    case GlKind::Buffer: glDeleteBuffers(1, &_id); break;
    case GlKind::VertexArray: glDeleteVertexArrays(1, &_id); break;
    case GlKind::Framebuffer: glDeleteFramebuffers(1, &_id); break;
    case GlKind::Renderbuffer: glDeleteRenderbuffers(1, &_id); break;
    case GlKind::Program: glDeleteProgram(_id); break;
    }
}

GlObject::operator bool() const
{
    return _id != 0 && _context == currentContext;
}

void GlObject::ForgetContext()
{
    ++currentContext;
}

} // namespace ViviruZI::Engine
