#pragma once

namespace ViviruZI::Engine {

class Material;
class Texture;

/// Covers the viewport of the bound framebuffer with a material, whose "_MainTex" `source` replaces.
void FillViewport(const Material& material, const Texture* source = nullptr);

} // namespace ViviruZI::Engine
