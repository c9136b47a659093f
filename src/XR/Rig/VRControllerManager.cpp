/*
 * Decides which controller's ray works and whether the controller models show. The active hand
 * changes with a trigger press on the other one; gaze mode, voice and passthrough each set a flag
 * of their own. ApplyState passes the result to rays, lines and haptics, and ApplyModelVisibility
 * to the models, which show only while no flag is set.
 */
#include "XR/Rig/VRControllerManager.h"

#include "Core/Log.h"
#include "XR/Feedback/XRHapticService.h"
#include "XR/Gaze/VRGazeManager.h"
#include "XR/Input/InputModeService.h"
#include "XR/LogCategories.h"
#include "XR/Rays/RayInteractor.h"
#include "XR/Rays/RayLine.h"
#include "XR/Rig/XRRig.h"

namespace ViviruZI::XR {

namespace {

template <typename T>
T* FindOnController(ControllerHand hand)
{
    const XRRig* rig = XRRig::Current();
    const Engine::Node* controller = rig ? rig->Controller(hand) : nullptr;
    return controller ? controller->GetInChildren<T>(Engine::Search::IncludeInactive) : nullptr;
}

void SwitchRay(ControllerHand hand, bool on)
{
    if (auto* interactor = FindOnController<RayInteractor>(hand))
        interactor->SetFarCasting(on);
    if (auto* line = FindOnController<RayLine>(hand)) {
        // With both limits at StubLength the line has that length whether or not the ray hits
        // anything.
        line->MaxLength = on ? VRControllerManager::ControllerReach : VRControllerManager::StubLength;
        line->RestingLength = on ? VRControllerManager::DefaultRestingLength : VRControllerManager::StubLength;
    }
}

} // namespace

void VRControllerManager::SetHapticService(std::shared_ptr<XRHapticService> service)
{
    _hapticService = std::move(service);
    // ApplyState also comes through here with the present service, to tell it of a change of hand.
    if (_hapticService)
        _hapticService->SetActiveHand(_activeHand == ControllerHand::Right);
}

void VRControllerManager::SetModelsVisible(bool visible)
{
    _hiddenForPassthrough = !visible;
    ApplyModelVisibility();
}

void VRControllerManager::SetVoiceHidden(bool hidden)
{
    if (std::exchange(_hiddenForVoice, hidden) == hidden)
        return;
    ApplyState();
    ApplyModelVisibility();
}

void VRControllerManager::Start()
{
    // The present mode is applied directly, so the state is right before the first event.
    OnModeChanged(!InputModeService::EffectiveUseController());
    _modeChanged = VRGazeManager::ModeChanged.Subscribe([this](bool gazeActive) { OnModeChanged(gazeActive); });
    Log::Info(Logs::VRControllerManager, "Initialized — right controller active");
}

void VRControllerManager::Update()
{
    const auto idleHand = _activeHand == ControllerHand::Right ? ControllerHand::Left : ControllerHand::Right;
    if (ControllerOf(idleHand).Trigger.WasPressedThisFrame && InputModeService::EffectiveUseController()) {
        // Switching the new ray on interrupts it, so the press that changes hands does not also
        // click; it must be released first.
        _activeHand = idleHand;
        ApplyState();
    }
}

void VRControllerManager::LateUpdate()
{
    // Applied again each frame while hidden, so a model or ray that something else switched on
    // does not stay on.
    if (_hiddenForPassthrough || _hiddenForGaze || _hiddenForVoice)
        ApplyModelVisibility();
    if (_hiddenForVoice)
        for (const auto hand : BothHands)
            SwitchRay(hand, false);
}

void VRControllerManager::OnModeChanged(bool gazeActive)
{
    _hiddenForGaze = gazeActive;
    ApplyState();
    ApplyModelVisibility();
}

void VRControllerManager::ApplyState()
{
    const bool useController = InputModeService::EffectiveUseController();
    // At most one hand gets true, the active one, and neither does in gaze mode or while voice
    // hides the controllers.
    for (const auto hand : BothHands)
        SwitchRay(hand, useController && !_hiddenForVoice && hand == _activeHand);
    SetHapticService(_hapticService);
    Log::Info(Logs::VRControllerManager, "Active: {}", useController ? SideName(_activeHand) : "(gaze mode — none)");
}

void VRControllerManager::ApplyModelVisibility()
{
    const XRRig* rig = XRRig::Current();
    for (const auto hand : BothHands)
        if (auto* visual = rig ? rig->ControllerVisual(hand) : nullptr)
            visual->SetActive(!_hiddenForPassthrough && !_hiddenForGaze && !_hiddenForVoice);
}

} // namespace ViviruZI::XR
