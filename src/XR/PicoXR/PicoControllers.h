#pragma once

#include "Core/Async/Task.h"
#include "Engine/Scene/Component.h"

namespace ViviruZI::XR::PicoXR {

/// Gives the rig the controllers of this PICO model. The G3 has only one, and this finds out which hand holds it.
class PicoControllers : public Engine::Component {
public:
    void Init();

private:
    void OnApplicationFocus(bool focused) override;
    void StartHandPick();
    Task<> PickHandAsync(CancellationToken token);

    CancellationTokenSource _handPick;
    bool _isG3 = false;
};

} // namespace ViviruZI::XR::PicoXR
