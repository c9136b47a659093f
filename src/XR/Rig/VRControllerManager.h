#pragma once

#include "Core/Event.h"
#include "Engine/Scene/Component.h"
#include "XR/Rays/RayInteractor.h"

#include <memory>

namespace ViviruZI::XR {

class XRHapticService;

/// Gives the ray to one controller at a time, the one whose trigger was pulled last, and hides rays and models while
/// the gaze, the voice or passthrough has no use for them.
class VRControllerManager : public Engine::Component {
public:
    static constexpr float StubLength = 0.05f;
    static constexpr float DefaultRestingLength = 0.15f;
    static constexpr float ControllerReach = RayInteractor::Reach;

    void SetHapticService(std::shared_ptr<XRHapticService> service);
    void SetModelsVisible(bool visible);
    void SetVoiceHidden(bool hidden);

private:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override { _modeChanged = {}; }
    void OnModeChanged(bool gazeActive);
    void ApplyState();
    void ApplyModelVisibility();

    std::shared_ptr<XRHapticService> _hapticService;
    Subscription _modeChanged;
    ControllerHand _activeHand = ControllerHand::Right;
    bool _hiddenForPassthrough = false;
    bool _hiddenForGaze = false;
    bool _hiddenForVoice = false;
};

} // namespace ViviruZI::XR
