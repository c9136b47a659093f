#pragma once

#include "Engine/Scene/Node.h"
#include "Toolkit/Panels/Pointer.h"
#include "XR/Input/TrackedPoseDriver.h"

#include <optional>

namespace ViviruZI::XR {

class GrabInteractable;
class InteractionManager;

/// A ray along its node's forward axis. To the panels it is a pointer that the trigger, or a pinch, presses; objects
/// that can be grabbed it takes with the grip.
class RayInteractor : public Engine::Component {
public:
    /// In metres.
    static constexpr float Reach = 20;

    RayInteractor(ControllerHand hand, HandTool tool);

    bool IsHand() const { return _tool == HandTool::BareHand; }
    Engine::Ray GetRay() const { return {GetNode().Position(), GetNode().Forward()}; }
    bool IsPressed() const;

    /// Switching the ray off ends whatever it was doing, without a click.
    void SetFarCasting(bool enabled);
    /// The application wants this ray: it is enabled and its far casting is on.
    bool IsPointing() const { return IsActiveAndEnabled() && _farCasting; }
    /// It was really cast in this frame, or has been switched on since the cast.
    bool IsRayActive() const;

    /// What this frame's cast found.
    Toolkit::Ref<> UiTarget() const { return _pointer.Hit() ? _pointer.Hit()->Target : nullptr; }
    std::optional<float> HitDistance() const { return _hitDistance; }
    GrabInteractable* Hovered() const;
    GrabInteractable* Selected() const;

    /// The present press will not end in a click.
    void WithholdClick() { _pointer.WithholdClick(); }
    void CancelSelection();
    void CancelHover();

    InteractionManager* Manager() const;
    /// The manager's, once a frame.
    void Cast();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
    void Interrupt();
    void UpdateGrab(const Engine::Ray& ray);

    ControllerHand _hand;
    HandTool _tool;
    Toolkit::Pointer _pointer;
    Engine::Handle<InteractionManager> _manager;
    Engine::Handle<GrabInteractable> _hovered;
    Engine::Handle<GrabInteractable> _selected;
    std::optional<float> _hitDistance;
    long _activeFrame = -1;
    bool _farCasting = true;
    /// A press or a grip counts only if it began while the ray could be seen.
    bool _awaitsRelease = true;
    bool _wasGripping = true;
};

} // namespace ViviruZI::XR
