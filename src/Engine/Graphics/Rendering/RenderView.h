#pragma once

#include "Engine/Math/Vectors.h"

namespace ViviruZI::Engine {

/// One picture being drawn: the flat screen, or one eye of a headset.
struct RenderView {
    /// From world space to the eye, which looks along +z.
    Mat4 View{1};
    /// From the eye to OpenGL's clip space.
    Mat4 Projection{1};
    Mat4 ViewProjection{1};
    Vec3 EyePosition{0};
    /// 1 for the right eye, otherwise 0.
    int EyeIndex = 0;

    /// The bound framebuffer and the viewport, which starts at (0, 0), for a drawable that leaves them and returns.
    unsigned Framebuffer = 0;
    PixelSize Size{0};

    /// Whether anything writes depth in this picture. If nothing does, the depth buffer is not even cleared, and must
    /// not be tested. The stencil buffer is always there, for whoever wants it to clear.
    bool HasDepth = false;
};

} // namespace ViviruZI::Engine
