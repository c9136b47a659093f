#pragma once

#include "Engine/Graphics/Rendering/Frustum.h"

namespace ViviruZI::Engine {

class Scene;

/// Draws the scene through the main camera, in the order that `Drawable` describes.
void RenderToScreen(const Scene& scene, unsigned framebuffer, PixelSize size);

/// The same for one eye of a headset, whose tracking space is that of the main camera's parent.
void RenderToEye(const Scene& scene, const EyeTarget& eye);

} // namespace ViviruZI::Engine
