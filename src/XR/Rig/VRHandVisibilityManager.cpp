/*
 * Switches the mesh renderers under both bare hands on or off, inactive ones included.
 */
#include "XR/Rig/VRHandVisibilityManager.h"

#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "XR/Rig/XRRig.h"

namespace ViviruZI::XR {

void VRHandVisibilityManager::SetVisible(bool visible)
{
    _visible = visible;
    const XRRig* rig = XRRig::Current();
    for (const auto hand : BothHands)
        if (const auto* node = rig ? rig->BareHand(hand) : nullptr)
            for (auto* renderer : node->AllInChildren<Engine::MeshRenderer>(Engine::Search::IncludeInactive))
                renderer->SetEnabled(visible);
}

void VRHandVisibilityManager::LateUpdate()
{
    // Hiding is applied again each time, so renderers added or switched on since then are hidden
    // too.
    if (!_visible)
        SetVisible(false);
}

} // namespace ViviruZI::XR
