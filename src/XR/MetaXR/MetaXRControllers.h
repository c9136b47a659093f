#pragma once

#include "XR/Models/ControllerModel.h"

namespace ViviruZI::XR::MetaXR {

namespace MetaXRControllers {

/// Gives the rig the controllers of this Quest model, with moving buttons and a battery indicator.
void Init();

} // namespace MetaXRControllers

/// Moves the buttons of the model on its node with those of the real controller.
class MetaControllerInputDriver : public Engine::Component {
public:
    MetaControllerInputDriver(ControllerModel& model, ControllerHand hand) : _model(model), _hand(hand) {}

private:
    void Update() override;

    Engine::Handle<ControllerModel> _model;
    ControllerHand _hand;
};

} // namespace ViviruZI::XR::MetaXR
