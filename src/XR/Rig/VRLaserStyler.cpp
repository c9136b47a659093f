/*
 * Gives each ray under the rig a LaserTube, updates the tubes in LateUpdate and switches them
 * between opaque and transparent. The pinch markers of the bare hands are shown only while no tube
 * belongs to a held controller.
 */
#include "XR/Rig/VRLaserStyler.h"

#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "XR/LogCategories.h"
#include "XR/Models/HandModel.h"
#include "XR/Rays/LaserTube.h"
#include "XR/Rig/XRRig.h"

#include <algorithm>

namespace ViviruZI::XR {

using namespace Engine;

VRLaserStyler::VRLaserStyler() = default;
VRLaserStyler::~VRLaserStyler() = default;

void VRLaserStyler::SetPassthroughMode(bool passthrough)
{
    Log::Info(Logs::VRLaserStyler, "SetPassthroughMode({}) — was {}, tubes={}", BoolText(passthrough),
              BoolText(_passthroughMode), _tubes.size());
    // Kept even while there are no tubes yet, because TryInitialize hands it to each one it
    // builds.
    _passthroughMode = passthrough;
    for (const auto& tube : _tubes) {
        tube->SetOpaque(passthrough);
        Log::Info(Logs::VRLaserStyler, "  tube on {} → material = {}", tube->LineName(),
                  passthrough ? "Opaque" : "Transparent");
    }
}

void VRLaserStyler::LateUpdate()
{
    // Start may have found no rays, so the search is repeated until it yields a tube.
    if (_tubes.empty())
        TryInitialize();
    const bool controllerHeld = std::ranges::any_of(_tubes, &LaserTube::IsOfHeldController);
    for (const auto& tube : _tubes)
        tube->Update(controllerHeld);
    for (const auto& marker : _pinchVisuals)
        if (marker)
            marker->SetActive(!controllerHeld);
}

void VRLaserStyler::OnDestroy()
{
    _tubes.clear();
}

void VRLaserStyler::TryInitialize()
{
    for (auto* interactor : GetNode().AllInChildren<RayInteractor>(Search::IncludeInactive))
        if (auto* line = interactor->GetNode().GetInChildren<RayLine>(Search::IncludeInactive))
            _tubes.push_back(std::make_unique<LaserTube>(*interactor, *line, _passthroughMode));
    // Leaving before the markers are collected keeps repeated tries from appending them again.
    if (_tubes.empty())
        return;

    const auto* rig = GetNode().Get<XRRig>();
    for (const auto hand : BothHands) {
        const Node* bare = rig ? rig->BareHand(hand) : nullptr;
        // A hand without a marker still gets an empty entry, so index 0 stays left and 1 right.
        _pinchVisuals.emplace_back(bare ? bare->Find(HandModel::PinchMarkerName) : nullptr);
    }
    Log::Info(Logs::VRLaserStyler, "Initialized {} tubes — passthroughMode={}, pinchVisuals: L={}, R={}", _tubes.size(),
              BoolText(_passthroughMode), BoolText(_pinchVisuals[0].Get()), BoolText(_pinchVisuals[1].Get()));
}

} // namespace ViviruZI::XR
