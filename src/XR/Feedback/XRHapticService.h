#pragma once

#include "Data/Services/IHapticService.h"

namespace ViviruZI::XR {

/// Pulses the controller that points. It stays still while the gaze is the input.
class XRHapticService final : public IHapticService {
public:
    void PlayLight() override { SendToActive(0.15f, 0.03f); }
    void PlayMedium() override { SendToActive(0.4f, 0.05f); }
    void PlayRigid() override { SendToActive(0.6f, 0.02f); }
    void PlaySuccess() override { SendToActive(0.3f, 0.1f); }
    void PlayWarning() override { SendToActive(0.5f, 0.15f); }
    void PlayError() override { SendToActive(0.8f, 0.2f); }
    void PlayHover() { SendToActive(0.12f, 0.01f); }

    void SetActiveHand(bool rightHand) { _activeIsRight = rightHand; }

private:
    void SendToActive(float amplitude, float seconds) const;

    bool _activeIsRight = true;
};

} // namespace ViviruZI::XR
