#pragma once

#include "Engine/Scene/Component.h"

#include <memory>
#include <vector>

namespace ViviruZI::XR {

class LaserTube;

/// Draws each ray of the rig as a thin tube: fading white in the virtual surroundings, solid green over passthrough.
class VRLaserStyler : public Engine::Component {
public:
    VRLaserStyler();
    ~VRLaserStyler() override;

    void SetPassthroughMode(bool passthrough);

private:
    void Start() override { TryInitialize(); }
    void LateUpdate() override;
    void OnDestroy() override;
    void TryInitialize();

    std::vector<std::unique_ptr<LaserTube>> _tubes;
    std::vector<Engine::Handle<Engine::Node>> _pinchVisuals;
    bool _passthroughMode = false;
};

} // namespace ViviruZI::XR
