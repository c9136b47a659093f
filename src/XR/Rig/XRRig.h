#pragma once

#include "Engine/Scene/Node.h"
#include "XR/Input/ControllerHand.h"

#include <memory>

namespace ViviruZI::XR {

class XRHapticService;

/// The user's body in the scene: the controllers and bare hands with their rays and models, and the footsteps that
/// mark where to stand. It sits on the runtime's "XR Origin", and shows each hand's controller or the hand itself,
/// whichever is tracked.
class XRRig : public Engine::Component {
public:
    /// Built on first use; null on a phone or a tablet.
    static XRRig* Current();

    /// Builds the rig and adds all that makes it usable: lasers, snap turn, thumbstick scrolling, hand switching, the
    /// watchdog, the cursor and the gaze. Call it once; null on a phone or a tablet. `haptics` may be null.
    static XRRig* Install(std::shared_ptr<XRHapticService> haptics, bool passthrough);

    /// Over the room's picture the models and the footsteps are hidden, and the laser is opaque.
    void ApplyPassthroughVisuals(bool passthrough);
    /// Voice control hides the rays and the models, and switches the gaze off.
    void SetVoiceControl(bool active);
    /// Forces the gaze on, for a voice that is not understood.
    void SetGazeOverride(bool forced);

    /// Each is null when its node has been removed.
    Engine::Node* Controller(ControllerHand hand) const;
    Engine::Node* ControllerVisual(ControllerHand hand) const;
    Engine::Node* BareHand(ControllerHand hand) const;
    Engine::Node* Footsteps() const;

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// As last seen, so that a plug-in's own choice of controller holds until the tracking changes.
    std::array<bool, 2> _controllerIsTracked{true, true};
};

} // namespace ViviruZI::XR
