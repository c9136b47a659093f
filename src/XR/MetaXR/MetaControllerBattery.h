#pragma once

#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "XR/Input/ControllerHand.h"

namespace ViviruZI::XR::MetaXR {

/// A strip on a controller's model that shows its charge in four steps, for as long as the charge is known.
class MetaControllerBattery : public Engine::Component {
public:
    static constexpr float PollInterval = 30;

    explicit MetaControllerBattery(ControllerHand hand) : _hand(hand) {}

    /// Where the state for a charge from 0 to 1 starts in the indicator's picture.
    static float TextureOffset(float level);

private:
    void Awake() override;
    void Update() override;
    std::optional<float> Poll();

    ControllerHand _hand;
    Engine::Handle<Engine::MeshRenderer> _indicator;
    float _nextPoll = 0;
};

} // namespace ViviruZI::XR::MetaXR
