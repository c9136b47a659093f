#pragma once

#include "Engine/Scene/Component.h"

namespace ViviruZI::XR {

/// Hides the models of the bare hands while passthrough shows the real ones.
class VRHandVisibilityManager : public Engine::Component {
public:
    void SetVisible(bool visible);

private:
    void LateUpdate() override;

    bool _visible = true;
};

} // namespace ViviruZI::XR
