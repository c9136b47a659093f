#pragma once

#include "Engine/Headset/OpenXr/Session.h"

namespace ViviruZI::Engine::OpenXr {

/// The room behind the picture: by the runtime's own blending where it has that, or else as a layer of its own.
class Passthrough {
public:
    explicit Passthrough(const Session& session);

    bool IsSupported() const;
    bool IsOn() const { return _isOn; }
    void SetOn(bool on);

    XrEnvironmentBlendMode BlendMode() const;
    /// To go under the eyes' pictures; null when there is none.
    const XrCompositionLayerBaseHeader* Layer() const;

private:
    bool RuntimeBlends() const;
    void StartCameras();

    const Session& _session;
    std::vector<XrEnvironmentBlendMode> _blendModes;
    Owned<XrPassthroughFB> _cameras{nullptr, nullptr};
    Owned<XrPassthroughLayerFB> _layer{nullptr, nullptr};
    XrCompositionLayerPassthroughFB _composition{XR_TYPE_COMPOSITION_LAYER_PASSTHROUGH_FB};
    bool _isOn = false;
};

} // namespace ViviruZI::Engine::OpenXr
