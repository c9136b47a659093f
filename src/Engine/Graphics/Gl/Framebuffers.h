#pragma once

#include "Engine/Graphics/Image.h"

namespace ViviruZI::Engine {

class Material;
class Texture;

/// Copies the pixels of a framebuffer, and leaves the bindings as they were.
Image ReadFramebuffer(unsigned framebuffer, PixelSize size);

/// Covers the viewport of the bound framebuffer with a material, whose "_MainTex" `source` replaces.
void FillViewport(const Material& material, const Texture* source = nullptr);

} // namespace ViviruZI::Engine
