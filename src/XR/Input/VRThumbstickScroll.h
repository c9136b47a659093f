#pragma once

#include "Engine/Scene/Component.h"
#include "Toolkit/Elements/Element.h"

namespace ViviruZI::XR {

/// Scrolls the first scroll view of each panel that a pointer is over, while a thumbstick is pushed up or down.
class VRThumbstickScroll : public Engine::Component {
public:
    /// Panel pixels a second at full deflection.
    static constexpr float ScrollSpeed = 800;
    static constexpr float DeadZone = 0.15f;

    static void TrackPanel(const Toolkit::Ref<>& root);

private:
    void Update() override;
};

} // namespace ViviruZI::XR
