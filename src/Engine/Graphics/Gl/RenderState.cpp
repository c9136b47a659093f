/*
 * Turns a material's blend, cull and depth choices into OpenGL calls before a draw.
 */
#include "Engine/Graphics/Gl/RenderState.h"

#include <epoxy/gl.h>

namespace ViviruZI::Engine {

namespace {

void Switch(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

} // namespace

void RenderState::Apply(bool targetHasDepth) const
{
    Switch(GL_BLEND, Blend != BlendMode::Opaque);
    glBlendEquation(GL_FUNC_ADD);
    switch (Blend) {
    case BlendMode::Opaque: break;
    case BlendMode::Alpha:
        // Alpha has its own source factor: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where
        // GL_SRC_ALPHA would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendMode::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
    }

    Switch(GL_CULL_FACE, Cull != CullMode::None);
    glCullFace(Cull == CullMode::Front ? GL_FRONT : GL_BACK);

    // OpenGL writes no depth while the depth test is off, so a state that writes without testing
    // keeps it on and passes everything by GL_ALWAYS.
    Switch(GL_DEPTH_TEST, targetHasDepth && (DepthTest || DepthWrite));
    glDepthFunc(DepthTest ? GL_LEQUAL : GL_ALWAYS);
    glDepthMask(DepthWrite);

    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
}

} // namespace ViviruZI::Engine
