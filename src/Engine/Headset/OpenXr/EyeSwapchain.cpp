/*
 * Picks a picture format, creates one eye's swapchain and wraps each of its images in a
 * framebuffer, all of which share a single depth and stencil buffer. Draw borrows the next image
 * from the runtime, passes its framebuffer to a callback and gives the image back before it
 * describes it to the compositor. The constructor already makes OpenGL calls, so the context must
 * be current by then. Foveation can be changed later, but only because the swapchain was created
 * with support for it.
 */
#include "Engine/Headset/OpenXr/EyeSwapchain.h"

#include "Core/Log.h"
#include "Engine/LogCategories.h"
#include "Engine/Math/Scalars.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#define XR_USE_GRAPHICS_API_OPENGL_ES
#include <openxr/openxr_platform.h>

#include <algorithm>

namespace ViviruZI::Engine::OpenXr {

namespace {

/// Our colours are sRGB already, so the compositor must be told that they are, and OpenGL not to encode them again.
std::int64_t ChooseFormat(const Session& session)
{
    const auto offered = Enumerate("list its picture formats", std::int64_t{},
                                   [&](auto... list) { return xrEnumerateSwapchainFormats(session.Get(), list...); });
    // Both are needed: the format alone would have OpenGL ES encode each written colour, and only
    // this extension lets that be turned off. The switch is state of the context, so it stays off
    // for later drawing too.
    if (std::ranges::count(offered, GL_SRGB8_ALPHA8) && epoxy_has_gl_extension("GL_EXT_sRGB_write_control")) {
        glDisable(GL_FRAMEBUFFER_SRGB_EXT);
        return GL_SRGB8_ALPHA8;
    }
    Log::Warning(Logs::OpenXR, "There are no sRGB pictures here, so colours will look pale");
    return GL_RGBA8;
}

// The three work together: the first brings foveation profiles, the second the levels to build
// them from, and the third xrUpdateSwapchainFB, which applies a profile to a swapchain.
bool HasFoveation(const Session& session)
{
    return session.HasExtension(XR_FB_FOVEATION_EXTENSION_NAME) &&
           session.HasExtension(XR_FB_FOVEATION_CONFIGURATION_EXTENSION_NAME) &&
           session.HasExtension(XR_FB_SWAPCHAIN_UPDATE_STATE_EXTENSION_NAME);
}

} // namespace

EyeSwapchain::EyeSwapchain(const Session& session, PixelSize size) : _session(session), _size(size)
{
    const XrSwapchainCreateInfoFoveationFB foveation{XR_TYPE_SWAPCHAIN_CREATE_INFO_FOVEATION_FB, nullptr,
                                                     XR_SWAPCHAIN_CREATE_FOVEATION_SCALED_BIN_BIT_FB};
    // The foveation struct is chained only where the extensions are enabled. SetFoveationLevel
    // makes the same test, so it never updates a swapchain that was created without it.
    const XrSwapchainCreateInfo info{.type = XR_TYPE_SWAPCHAIN_CREATE_INFO,
                                     .next = HasFoveation(session) ? &foveation : nullptr,
                                     .usageFlags =
                                         XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT | XR_SWAPCHAIN_USAGE_SAMPLED_BIT,
                                     .format = ChooseFormat(session),
                                     .sampleCount = 1,
                                     .width = static_cast<std::uint32_t>(size.x),
                                     .height = static_cast<std::uint32_t>(size.y),
                                     .faceCount = 1,
                                     .arraySize = 1,
                                     .mipCount = 1};
    _swapchain = Make("create an eye's pictures", xrDestroySwapchain, xrCreateSwapchain, session.Get(), &info);
    CreateFramebuffers();
}

void EyeSwapchain::CreateFramebuffers()
{
    // One buffer serves all the images, because Draw holds just one image at a time and its depth
    // is not kept afterwards. Its size must match that of the images.
    glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil.Id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, _size.x, _size.y);

    const auto list = [&](std::uint32_t capacity, std::uint32_t* count, XrSwapchainImageOpenGLESKHR* images) {
        return xrEnumerateSwapchainImages(_swapchain.get(), capacity, count,
                                          reinterpret_cast<XrSwapchainImageBaseHeader*>(images));
    };
    // The blank item carries the struct type, which the runtime expects in each element before it
    // fills in the texture name.
    for (const auto& image : Enumerate("list an eye's pictures",
                                       XrSwapchainImageOpenGLESKHR{XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_ES_KHR}, list)) {
        // Framebuffers are added in the order of the runtime's list, so an index from
        // xrAcquireSwapchainImage also selects the right framebuffer.
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffers.emplace_back(GlKind::Framebuffer).Id());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, image.image, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencil.Id());
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("OpenGL ES cannot draw into the OpenXR runtime's pictures.");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

XrSwapchainSubImage EyeSwapchain::Draw(const std::function<void(unsigned framebuffer)>& draw)
{
    std::uint32_t index = 0;
    const XrSwapchainImageWaitInfo wait{XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO, nullptr, XR_INFINITE_DURATION};
    // Acquiring only tells which image is next; the compositor may still be reading it. The wait,
    // which has no time limit here, must come before any drawing into it.
    Check(xrAcquireSwapchainImage(_swapchain.get(), nullptr, &index), "hand out a picture");
    Check(xrWaitSwapchainImage(_swapchain.get(), &wait), "free a picture");

    draw(_framebuffers.at(index).Id());
    // Spares a tiled GPU the writing out of depth.
    const GLenum depthStencil = GL_DEPTH_STENCIL_ATTACHMENT;
    // This acts on the framebuffer that is bound now, so the callback has to leave its own one
    // bound, and the unbinding has to come after.
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depthStencil);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // The image must be released before xrEndFrame is given a layer that refers to this swapchain.
    Check(xrReleaseSwapchainImage(_swapchain.get(), nullptr), "take a picture back");
    return {_swapchain.get(), {{0, 0}, {_size.x, _size.y}}, 0};
}

void EyeSwapchain::SetFoveationLevel(float level)
{
    if (!HasFoveation(_session))
        return;
    // The level runs from 0 to 1 and is spread over the runtime's steps from none to high, which
    // is 3. So 0.5 becomes 1.5 and rounds to 2, while 0.1 becomes 0.3 and rounds to 0, which is
    // none.
    const auto step = static_cast<XrFoveationLevelFB>(std::lround(Clamp01(level) * float{XR_FOVEATION_LEVEL_HIGH_FB}));
    XrFoveationLevelProfileCreateInfoFB strength{XR_TYPE_FOVEATION_LEVEL_PROFILE_CREATE_INFO_FB, nullptr, step};
    const XrFoveationProfileCreateInfoFB info{XR_TYPE_FOVEATION_PROFILE_CREATE_INFO_FB, &strength};
    // The profile is freed when this function returns, so it has to live until the update below
    // has used it.
    const auto profile =
        Make("set the foveation", _session.Function<PFN_xrDestroyFoveationProfileFB>("xrDestroyFoveationProfileFB"),
             _session.Function<PFN_xrCreateFoveationProfileFB>("xrCreateFoveationProfileFB"), _session.Get(), &info);
    const XrSwapchainStateFoveationFB state{XR_TYPE_SWAPCHAIN_STATE_FOVEATION_FB, nullptr, 0, profile.get()};
    Check(_session.Function<PFN_xrUpdateSwapchainFB>("xrUpdateSwapchainFB")(
              _swapchain.get(), reinterpret_cast<const XrSwapchainStateBaseHeaderFB*>(&state)),
          "set the foveation");
}

} // namespace ViviruZI::Engine::OpenXr
