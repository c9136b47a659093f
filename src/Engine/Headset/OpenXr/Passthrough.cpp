/*
 * Shows the real room behind the picture in one of two ways. Where the runtime can blend by alpha,
 * switching on merely changes the blend mode of each frame; otherwise a camera feed and a layer
 * are created, and the frame carries that layer beneath the eyes.
 */
#include "Engine/Headset/OpenXr/Passthrough.h"

#include <algorithm>

namespace ViviruZI::Engine::OpenXr {

Passthrough::Passthrough(const Session& session)
    : _session(session),
      _blendModes(Enumerate("list its blend modes", XR_ENVIRONMENT_BLEND_MODE_OPAQUE, [&](auto... list) {
          return xrEnumerateEnvironmentBlendModes(session.Instance(), session.System(),
                                                  XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO, list...);
      }))
{
}

bool Passthrough::RuntimeBlends() const
{
    return std::ranges::count(_blendModes, XR_ENVIRONMENT_BLEND_MODE_ALPHA_BLEND);
}

bool Passthrough::IsSupported() const
{
    return RuntimeBlends() || _session.HasExtension(XR_FB_PASSTHROUGH_EXTENSION_NAME);
}

void Passthrough::SetOn(bool on)
{
    // Asking for the present state, or for passthrough on a headset without it, changes nothing.
    if (on == _isOn || !IsSupported())
        return;
    // The layer was created from the cameras' handle, so it goes first.
    _layer.reset();
    _cameras.reset();
    if (on && !RuntimeBlends())
        StartCameras();
    // Set last: if StartCameras throws, passthrough still counts as off.
    _isOn = on;
}

void Passthrough::StartCameras()
{
    const XrPassthroughCreateInfoFB cameras{XR_TYPE_PASSTHROUGH_CREATE_INFO_FB, nullptr,
                                            XR_PASSTHROUGH_IS_RUNNING_AT_CREATION_BIT_FB};
    _cameras = Make("start the passthrough", _session.Function<PFN_xrDestroyPassthroughFB>("xrDestroyPassthroughFB"),
                    _session.Function<PFN_xrCreatePassthroughFB>("xrCreatePassthroughFB"), _session.Get(), &cameras);

    const XrPassthroughLayerCreateInfoFB layer{XR_TYPE_PASSTHROUGH_LAYER_CREATE_INFO_FB, nullptr, _cameras.get(),
                                               XR_PASSTHROUGH_IS_RUNNING_AT_CREATION_BIT_FB,
                                               XR_PASSTHROUGH_LAYER_PURPOSE_RECONSTRUCTION_FB};
    _layer =
        Make("show the passthrough", _session.Function<PFN_xrDestroyPassthroughLayerFB>("xrDestroyPassthroughLayerFB"),
             _session.Function<PFN_xrCreatePassthroughLayerFB>("xrCreatePassthroughLayerFB"), _session.Get(), &layer);
    // Kept in a member because Layer hands out a pointer to it, which xrEndFrame reads later.
    _composition.flags = XR_COMPOSITION_LAYER_BLEND_TEXTURE_SOURCE_ALPHA_BIT;
    _composition.layerHandle = _layer.get();
}

XrEnvironmentBlendMode Passthrough::BlendMode() const
{
    if (_isOn && RuntimeBlends())
        return XR_ENVIRONMENT_BLEND_MODE_ALPHA_BLEND;
    // Also used with the camera layer, as the room is then part of the picture itself. A display
    // that has no opaque mode gets the first mode it listed.
    return std::ranges::count(_blendModes, XR_ENVIRONMENT_BLEND_MODE_OPAQUE) ? XR_ENVIRONMENT_BLEND_MODE_OPAQUE
                                                                             : _blendModes.at(0);
}

const XrCompositionLayerBaseHeader* Passthrough::Layer() const
{
    return _layer ? reinterpret_cast<const XrCompositionLayerBaseHeader*>(&_composition) : nullptr;
}

} // namespace ViviruZI::Engine::OpenXr
