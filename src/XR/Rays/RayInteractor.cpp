/*
 * Casts a ray each frame, first to the panels through the pointer and then to grabbable objects,
 * and keeps what it hit for others to read. OnEnable joins an InteractionManager, which calls
 * Cast. Disabling the ray, losing focus or switching far casting goes through Interrupt, which
 * lets go of the held object and cancels the pointer. After that, a press or grip that is still
 * down must be released before it counts again.
 */
#include "XR/Rays/RayInteractor.h"

#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Scene.h"
#include "XR/Grab/GrabInteractable.h"
#include "XR/Input/InputModeService.h"
#include "XR/Rays/InteractionManager.h"

namespace ViviruZI::XR {

using namespace Engine;

namespace {

constexpr float GripThreshold = 0.5f;

int PointerIdOf(ControllerHand hand, HandTool tool)
{
    return Toolkit::Pointer::FirstRayId + 2 * static_cast<int>(tool) + static_cast<int>(hand);
}

} // namespace

RayInteractor::RayInteractor(ControllerHand hand, HandTool tool)
    : _hand(hand), _tool(tool), _pointer(PointerIdOf(hand, tool), Toolkit::PointerKind::Ray)
{
}

bool RayInteractor::IsPressed() const
{
    return IsHand() ? BareHandOf(_hand).Pinch.IsHeld : ControllerOf(_hand).Trigger.IsHeld;
}

void RayInteractor::SetFarCasting(bool enabled)
{
    if (std::exchange(_farCasting, enabled) == enabled)
        return;
    _activeFrame = Time::FrameCount();
    Interrupt();
}

bool RayInteractor::IsRayActive() const
{
    return IsPointing() && _activeFrame == Time::FrameCount();
}

GrabInteractable* RayInteractor::Hovered() const
{
    return _hovered.Get();
}

GrabInteractable* RayInteractor::Selected() const
{
    // Another node may have taken the object meanwhile; then this ray no longer selects it and
    // must not release it.
    return _selected && _selected->IsHeldBy(GetNode()) ? _selected.Get() : nullptr;
}

void RayInteractor::CancelSelection()
{
    if (auto* selected = Selected())
        selected->Release();
    _selected = nullptr;
}

void RayInteractor::CancelHover()
{
    _hovered = nullptr;
    _hitDistance.reset();
    _awaitsRelease = true;
    _pointer.Cancel();
}

InteractionManager* RayInteractor::Manager() const
{
    return _manager.Get();
}

void RayInteractor::Cast()
{
    if (!IsPointing() || !InputModeService::EffectiveUseController())
        return Interrupt();

    const Ray ray = GetRay();
    _awaitsRelease = _awaitsRelease && IsPressed();
    _pointer.Update({std::nullopt, ray, Reach}, IsPressed() && !_awaitsRelease);
    _hitDistance = _pointer.Hit() ? std::optional(_pointer.Hit()->Distance) : std::nullopt;
    // A handler of the pointer's events may have switched the ray off.
    if (!IsPointing())
        return Interrupt();
    UpdateGrab(ray);
    // Written last, so that a cast cut short does not mark the frame.
    _activeFrame = Time::FrameCount();
}

void RayInteractor::OnEnable()
{
    // A manager that still works is kept; otherwise one is sought, so enabling the ray again can
    // replace a lost manager.
    if (!_manager || !_manager->IsActiveAndEnabled())
        if (auto* manager = Scene::Current().FindFirst<InteractionManager>())
            _manager = manager;
    if (_manager)
        _manager->Register(*this);
}

void RayInteractor::OnDisable()
{
    if (_manager)
        _manager->Unregister(*this);
    Interrupt();
}

void RayInteractor::OnApplicationFocus(bool focused)
{
    if (!focused)
        Interrupt();
}

void RayInteractor::Interrupt()
{
    _wasGripping = true;
    CancelSelection();
    CancelHover();
}

void RayInteractor::UpdateGrab(const Ray& ray)
{
    // Looks only as far as the panel hit, so a panel at 2 m hides an object at 3 m.
    const auto hit = GrabInteractable::Raycast(ray, _hitDistance.value_or(Reach));
    _hovered = hit ? hit->Target : nullptr;
    if (hit)
        _hitDistance = hit->Distance;

    const bool grips = IsHand() ? IsPressed() : ControllerOf(_hand).GripValue > GripThreshold;
    // The exchange comes first so that the grip is remembered on each pass. A grip closed off an
    // object and then moved onto it takes nothing.
    if (!std::exchange(_wasGripping, grips) && grips && _hovered) {
        _selected = _hovered;
        _selected->Grab(GetNode());
    }
    if (!grips)
        CancelSelection();
    else if (auto* selected = Selected())
        selected->Follow();
}

} // namespace ViviruZI::XR
