#pragma once

#include "Engine/Graphics/Gl/GlObject.h"
#include "Engine/Headset/OpenXr/Session.h"

#include <functional>

namespace ViviruZI::Engine::OpenXr {

/// The pictures of one eye, each wrapped in a framebuffer.
class EyeSwapchain {
public:
    EyeSwapchain(const Session& session, PixelSize size);

    PixelSize Size() const { return _size; }

    /// Has the next picture drawn, and says where the compositor finds it.
    XrSwapchainSubImage Draw(const std::function<void(unsigned framebuffer)>& draw);

    /// Does nothing where the runtime has no fixed foveation.
    void SetFoveationLevel(float level);

private:
    void CreateFramebuffers();

    const Session& _session;
    PixelSize _size;
    Owned<XrSwapchain> _swapchain{nullptr, nullptr};
    GlObject _depthStencil{GlKind::Renderbuffer};
    std::vector<GlObject> _framebuffers;
};

} // namespace ViviruZI::Engine::OpenXr
