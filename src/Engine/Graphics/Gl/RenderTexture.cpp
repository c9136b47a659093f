/*
 * Draws into a texture through a framebuffer of its own. Clearing, attaching and blitting each
 * hold a Binding, which redirects the output and, when it ends, puts the former target back and
 * marks the texture's content as changed. The blits choose between a plain copy of memory and a
 * draw that covers the viewport with a material.
 */
#include "Engine/Graphics/Gl/RenderTexture.h"

#include "Engine/Graphics/Rendering/FillViewport.h"
#include "Engine/Graphics/Rendering/Material.h"

#include <epoxy/gl.h>

namespace ViviruZI::Engine {

RenderTexture::Binding::Binding(RenderTexture& target) : _target(target)
{
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &_previousFramebuffer);
    glGetIntegerv(GL_VIEWPORT, _previousViewport.data());
    glBindFramebuffer(GL_FRAMEBUFFER, target.FramebufferId());
    glViewport(0, 0, target.Width(), target.Height());
}

RenderTexture::Binding::~Binding()
{
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_previousFramebuffer));
    glViewport(_previousViewport[0], _previousViewport[1], _previousViewport[2], _previousViewport[3]);
    _target.ContentChanged();
}

RenderTexture::RenderTexture(int width, int height, TextureOptions options, DepthBuffer depth)
    : Texture(width, height, PixelFormat::Rgba8, options), _framebuffer(GlKind::Framebuffer)
{
    if (depth == DepthBuffer::DepthAndStencil)
        _depthStencil = GlObject(GlKind::Renderbuffer);
    AttachStorage();
}

void RenderTexture::Resize(int width, int height)
{
    if (Size() == PixelSize(width, height))
        return;
    // Allocate gives the same texture name new storage. AttachStorage must follow, since the depth
    // renderbuffer still has the old size.
    Allocate({width, height});
    AttachStorage();
}

void RenderTexture::AttachStorage()
{
    const Binding binding(*this);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, Id(), 0);
    if (_depthStencil) {
        glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil.Id());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, Width(), Height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencil.Id());
    }
    // New storage has undefined content. Clear nests a second Binding, which restores this
    // framebuffer before the outer one restores the caller's.
    Clear(Colors::Clear);
}

void RenderTexture::Clear(Color color)
{
    const Binding binding(*this);
    // The scissor test limits glClear as well, so a box left by an earlier draw would leave the
    // rest uncleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.R, color.G, color.B, color.A);
    glClear(GL_COLOR_BUFFER_BIT);
}

void RenderTexture::Blit(const Texture& source)
{
    if (source.Size() != Size() || source.Format() != PixelFormat::Rgba8) {
        static const auto copy = Material::Create("Copy");
        return Blit(source, *copy);
    }
    // Binding it sends a picture that waits for the texture's first use.
    source.Bind();
    // Declared before the binding, so it is deleted after the binding has restored the former
    // framebuffer.
    const GlObject from(GlKind::Framebuffer);
    const Binding binding(*this);
    // The binding pointed both reading and drawing at this texture. Moving the read side alone
    // makes the source the origin of the copy.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.Id());
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, source.Id(), 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, Width(), Height(), 0, 0, Width(), Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void RenderTexture::Blit(const Texture& source, const Material& material)
{
    const Binding binding(*this);
    FillViewport(material, &source);
}

void RenderTexture::Blit(const Material& material)
{
    const Binding binding(*this);
    FillViewport(material);
}

void RenderTexture::BlitMean(const Texture& source)
{
    static const auto mean = Material::Create("BoxMean");
    if (!mean)
        return Blit(source);
    // The number of source texels under one target texel: 1024x512 into 256x128 gives a block of 4
    // by 4.
    mean->SetVector("_Block", Vec2(source.Size()) / Vec2(Size()));
    mean->SetVector("_SourceTexel", 1.0f / Vec2(source.Size()));
    Blit(source, *mean);
}

} // namespace ViviruZI::Engine
