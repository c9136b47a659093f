/*
 * Runs the cursors of all ray interactors below its node and publishes where each one hovers.
 * LateUpdate clears the hover table, frees leftover pointer captures while nothing is pressed,
 * then updates the cursors and fills the table again. The table and the pins are shared by the
 * whole program, so the static lookups need no instance.
 */
#include "XR/Cursor/VRCursorManager.h"

#include "Core/Log.h"
#include "Toolkit/Controls/ScrollView.h"
#include "Toolkit/Panels/Document.h"
#include "XR/Cursor/PanelHits.h"
#include "XR/Cursor/RayCursor.h"
#include "XR/Cursor/VRCursor.h"
#include "XR/Input/InputModeService.h"
#include "XR/LogCategories.h"
#include "XR/Rays/RayInteractor.h"

#include <algorithm>

namespace ViviruZI::XR {

using namespace Toolkit;

namespace {

struct HoverState {
    Vec2 LocalPos{0};
    Engine::Handle<Engine::Node> Interactor;
};

// Rebuilt in each LateUpdate, so between frames the lookups answer with the last update's state.
std::map<Ref<>, HoverState> hoverState;
// Positions in each root's pixels, handed to every cursor's Update. They last until unlocked or
// until the root is gone.
RayCursor::Pins cursorLock;

// Several roots may share a panel, so each panel is asked once. The result is a copy, which lets
// callers release captures while they go through it.
std::vector<PointerCapture> CapturesOnRegisteredPanels()
{
    std::vector<Panel*> visited;
    std::vector<PointerCapture> captures;
    for (const auto& root : VRCursor::Roots()) {
        if (std::ranges::find(visited, root->GetPanel()) == visited.end())
            std::ranges::copy(visited.emplace_back(root->GetPanel())->Captures(), std::back_inserter(captures));
    }
    return captures;
}

void ReleaseStuckPointerCaptures()
{
    // Only scroll views lose their pointer here; captures held by other controls are left alone.
    for (const auto& [pointerId, captor] : CapturesOnRegisteredPanels())
        if (captor.As<ScrollView>())
            captor->ReleasePointer(pointerId);
}

void ReleaseAllPointerCaptures()
{
    const auto captures = CapturesOnRegisteredPanels();
    for (const auto& [pointerId, captor] : captures) {
        Log::Info(Logs::VRCursor, "after wake: released pointer {} held by '{}' ({})", pointerId, captor->Name(),
                  captor->TypeName());
        captor->ReleasePointer(pointerId);
    }
    if (captures.empty())
        Log::Info(Logs::VRCursor, "after wake: no pointer capture was held");
}

} // namespace

VRCursorManager::VRCursorManager() = default;
VRCursorManager::~VRCursorManager() = default;

std::optional<Vec2> VRCursorManager::TryGetCursorPos(const Ref<>& root)
{
    const auto found = hoverState.find(root);
    return found != hoverState.end() ? std::optional(found->second.LocalPos) : std::nullopt;
}

Engine::Node* VRCursorManager::TryGetActiveInteractorTransform(const Ref<>& root)
{
    const auto found = hoverState.find(root);
    return found != hoverState.end() ? found->second.Interactor.Get() : nullptr;
}

void VRCursorManager::LockCursor(const Ref<>& root, Vec2 position)
{
    std::erase_if(cursorLock, [](const auto& pin) { return !pin.first; });
    cursorLock[root] = position;
}

void VRCursorManager::UnlockCursor(const Ref<>& root)
{
    cursorLock.erase(root);
}

std::optional<PickHit> VRCursorManager::RaycastTiltedRegion3D(const Ref<>& region, const Ray& ray)
{
    const Document* document = Document::Of(region);
    // A region turned by less than 0.001 degrees counts as flat and is left to the ordinary panel
    // pick.
    if (!document || !document->ReceivesInput() || !region->IsDisplayed() ||
        std::abs(region->Resolved().Rotate.Degrees) < 0.001f)
        return std::nullopt;
    const auto hit = document->Project(region, {ray.Origin, Engine::Normalized(ray.Direction)});
    return hit && hit->Distance <= MaxRayCastDistance && IsInsideBox(*region, hit->Local) ? hit : std::nullopt;
}

void VRCursorManager::Start()
{
    // Interactors that are inactive now get a cursor too, since the children are searched only
    // once.
    for (auto* interactor : GetNode().AllInChildren<RayInteractor>(Engine::Search::IncludeInactive))
        _cursors.push_back(std::make_unique<RayCursor>(*interactor));
}

void VRCursorManager::LateUpdate()
{
    // Cleared before the early return, so that no hover is reported while the controller is not in
    // use.
    hoverState.clear();
    if (!InputModeService::EffectiveUseController()) {
        for (const auto& cursor : _cursors)
            cursor->Hide();
        return;
    }

    // One pressed ray holds back the release for all, so that a drag under way keeps its capture.
    if (std::ranges::none_of(_cursors, &RayCursor::IsPressed)) {
        ReleaseStuckPointerCaptures();
        // The request is used up only here, so a wake during a press waits until every ray is
        // released.
        if (std::exchange(_releaseAllCapturesAfterWake, false))
            ReleaseAllPointerCaptures();
    }
    for (const auto& cursor : _cursors) {
        cursor->Update(cursorLock);
        // When two rays are on the same root, the later cursor's entry replaces the earlier one.
        if (const auto& hover = cursor->Hover(); hover && cursor->Interactor())
            hoverState[hover->Target] = {hover->Local, cursor->Interactor()->GetNode()};
    }
}

void VRCursorManager::OnDestroy()
{
    // Destroying a cursor hides its dot and takes the hover class off its card.
    _cursors.clear();
    hoverState.clear();
}

} // namespace ViviruZI::XR
