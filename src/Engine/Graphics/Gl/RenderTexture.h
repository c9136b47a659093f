#pragma once

#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Math/Color.h"

#include <array>

namespace ViviruZI::Engine {

class Material;

enum class DepthBuffer { None, DepthAndStencil };

/// An RGBA texture that can be drawn into. It starts transparent black.
class RenderTexture : public Texture {
public:
    /// Sends drawing to a render texture while it lives, then restores the target and viewport from before.
    class Binding {
    public:
        explicit Binding(RenderTexture& target);
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;
        ~Binding();

    private:
        RenderTexture& _target;
        int _previousFramebuffer = 0;
        std::array<int, 4> _previousViewport{};
    };

    RenderTexture(int width, int height, TextureOptions options = {}, DepthBuffer depth = DepthBuffer::None);

    /// A change of size loses the content. Materials and elements that show the texture keep showing it.
    void Resize(int width, int height);
    void Clear(Color color);

    /// Stretches `source` over the whole target. An RGBA source of the target's size is copied as it is, which costs a
    /// copy of memory where drawing it would shade every texel.
    void Blit(const Texture& source);
    /// Covers the target with `material`, which sees `source` as "_MainTex" and blends as its state says.
    void Blit(const Texture& source, const Material& material);
    void Blit(const Material& material);
    /// Makes each texel the mean of the texels of `source` that it covers, in one draw. `source` is as large, or a
    /// whole and even number of times larger, across and down.
    void BlitMean(const Texture& source);

    unsigned FramebufferId() const { return _framebuffer.Id(); }

private:
    void AttachStorage();

    GlObject _framebuffer;
    GlObject _depthStencil;
};

} // namespace ViviruZI::Engine
