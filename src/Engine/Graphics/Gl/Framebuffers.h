#pragma once

#include "Engine/Graphics/Image.h"

namespace ViviruZI::Engine {

/// Copies the pixels of a framebuffer, and leaves the bindings as they were.
Image ReadFramebuffer(unsigned framebuffer, PixelSize size);

} // namespace ViviruZI::Engine
