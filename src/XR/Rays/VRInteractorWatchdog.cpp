/*
 * Checks the rays found below its node after each frame's casts and steps in when one stays
 * stopped. Diagnose names the fault, Escalate counts the time and takes one step per StuckSeconds,
 * and Recover clears the entry as soon as Diagnose finds nothing. The timers live in each ray's
 * entry, so one ray's fault does not touch another's.
 */
#include "XR/Rays/VRInteractorWatchdog.h"

#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Engine/Scene/Scene.h"
#include "XR/Elapsed.h"
#include "XR/Grab/GrabInteractable.h"
#include "XR/Input/InputModeService.h"
#include "XR/LogCategories.h"
#include "XR/Rays/InteractionManager.h"
#include "XR/Rays/RayLine.h"

#include <algorithm>

namespace ViviruZI::XR {

using namespace Engine;

namespace {

constexpr int RecoverySteps = 3;

// Joins the names from just below top down to the node: for top/Left/Ray the result is Left/Ray.
std::string PathBelow(const Node& top, const Node& node)
{
    const Node* parent = node.Parent();
    return parent && parent != &top ? PathBelow(top, *parent) + "/" + node.Name() : node.Name();
}

std::string Listed(const GrabInteractable* object)
{
    return object ? fmt::format(" [{} ]", object->GetNode().Name()) : "";
}

std::string DescribeManager(const RayInteractor& ray)
{
    const auto* manager = ray.Manager();
    return manager ? fmt::format("{}#{} registered={}", manager->GetNode().Name(), manager->InstanceId(),
                                 BoolText(manager->IsRegistered(ray)))
                   : "none";
}

} // namespace

void VRInteractorWatchdog::LateUpdate()
{
    // The search repeats each frame until it finds a ray; after that the list stays as it is.
    if (_entries.empty())
        FindRays();
    const bool controllerHeld = std::ranges::any_of(_entries, [](const Entry& entry) {
        return entry.Interactor && !entry.Interactor->IsHand() && entry.Interactor->IsActiveAndEnabled();
    });
    for (auto& entry : _entries) {
        if (const auto reason = Diagnose(entry, controllerHeld))
            Escalate(entry, *reason);
        else
            Recover(entry);
    }
}

void VRInteractorWatchdog::OnApplicationFocus(bool focused)
{
    if (focused)
        _lastWakeTime = Time::UnscaledTime();
}

void VRInteractorWatchdog::FindRays()
{
    for (auto* ray : GetNode().AllInChildren<RayInteractor>(Search::IncludeInactive))
        _entries.push_back({ray, ray->GetNode().GetInChildren<RayLine>(Search::IncludeInactive),
                            PathBelow(GetNode(), ray->GetNode())});
    if (!_entries.empty())
        Log::Info(Logs::XRWatchdog, "watching {} rays", _entries.size());
}

std::optional<std::string> VRInteractorWatchdog::Diagnose(const Entry& entry, bool controllerHeld)
{
    const RayInteractor* ray = entry.Interactor.Get();
    // A ray that is switched off, or a bare hand's while a controller is held, is not at fault, so
    // it ends in Recover.
    if (!ray || !ray->IsPointing() || !InputModeService::EffectiveUseController() || (ray->IsHand() && controllerHeld))
        return std::nullopt;
    const auto* manager = ray->Manager();
    // The checks run from cause to symptom: a manager that is absent, disabled or unaware of the
    // ray would also leave it inactive, so these are named first.
    if (!manager)
        return "it has no interaction manager";
    if (!manager->IsActiveAndEnabled())
        return "its interaction manager '" + manager->GetNode().Name() + "' is disabled";
    if (!manager->IsRegistered(*ray))
        return "it is not registered with the interaction manager";
    if (!ray->IsRayActive())
        return "its ray is inactive (the cast does not finish)";
    if (entry.Line && entry.Line->IsStale())
        return fmt::format("its line is not updated (starts {:.2f} m from the ray origin)",
                           entry.Line->StartDistance());
    return std::nullopt;
}

void VRInteractorWatchdog::Escalate(Entry& entry, const std::string& reason)
{
    // Both clocks start together. A fault seen at 0 s leads to the first step at about 1.5 s, the
    // second at 3 and the last report at 4.5; then Stage is 3 and nothing more happens until
    // Recover.
    if (!entry.StuckSince)
        entry.StuckSince = entry.StageTime = Time::UnscaledTime();
    if (entry.Stage == RecoverySteps || !HasElapsed(StuckSeconds, entry.StageTime))
        return;

    entry.StageTime = Time::UnscaledTime();
    RayInteractor& ray = *entry.Interactor;
    switch (entry.Stage++) {
    case 0:
        Log::Error(Logs::XRWatchdog, "ray stopped: {} — {} for {:.1f}s. {}", entry.Label, reason,
                   SecondsSince(*entry.StuckSince), StateLine(entry));
        ray.CancelSelection();
        ray.CancelHover();
        break;
    case 1:
        Log::Error(Logs::XRWatchdog,
                   "ray still stopped after cancelling its interactions: {} — {}; re-enabling the interactor. {}",
                   entry.Label, reason, StateLine(entry));
        // Going off and on runs OnDisable and OnEnable, which registers the ray again and looks
        // for a new manager if its own is gone or disabled.
        ray.SetEnabled(false);
        ray.SetEnabled(true);
        break;
    default:
        Log::Error(Logs::XRWatchdog, "ray still stopped after re-enabling the interactor: {} — {}. {}", entry.Label,
                   reason, StateLine(entry));
    }
}

void VRInteractorWatchdog::Recover(Entry& entry)
{
    // With Stage above 0, StuckSince is set too, and it must be read before the reset. A fault
    // that passes before the first step leaves no log.
    if (entry.Stage > 0)
        Log::Info(Logs::XRWatchdog, "{}: working again {:.1f}s after it stopped (recovery step {})", entry.Label,
                  SecondsSince(*entry.StuckSince), entry.Stage);
    entry.StuckSince.reset();
    entry.Stage = 0;
}

// Needs a living interactor, while line, manager and wake time may be missing. The nearCasting and
// farCasterReady entries are fixed text, not measured.
std::string VRInteractorWatchdog::StateLine(const Entry& entry) const
{
    const RayInteractor& ray = *entry.Interactor;
    const RayLine* line = entry.Line.Get();
    return fmt::format(
        "selection={}{} region={} hovered={}{} nearCasting=False farCasterReady=True curveActive={} "
        "lineStart={:.2f}m lineVisual={} manager={} managers={} sinceWake={}",
        BoolText(ray.Selected()), Listed(ray.Selected()), ray.Selected() ? "Far" : "None", ray.Hovered() ? 1 : 0,
        Listed(ray.Hovered()), BoolText(ray.IsRayActive()), line ? line->StartDistance() : 0,
        !line                        ? "none"
        : line->IsActiveAndEnabled() ? "on"
                                     : "off",
        DescribeManager(ray), Scene::Current().FindAll<InteractionManager>(Search::IncludeInactive).size(),
        _lastWakeTime ? fmt::format("{:.0f}s", SecondsSince(*_lastWakeTime)) : "no wake");
}

} // namespace ViviruZI::XR
