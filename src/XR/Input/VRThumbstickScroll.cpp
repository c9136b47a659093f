/*
 * Scrolls the panels under a pointer by the stronger thumbstick's vertical push. Pointer events
 * add roots to a shared set and take them out, and Update first prunes roots that are null or
 * detached.
 */
#include "XR/Input/VRThumbstickScroll.h"

#include "Engine/Runtime/Time.h"
#include "Toolkit/Controls/ScrollView.h"
#include "XR/Input/ControllerHand.h"

#include <cmath>
#include <set>

namespace ViviruZI::XR {

using namespace Toolkit;

namespace {

std::set<Ref<>> activeRoots;

} // namespace

void VRThumbstickScroll::TrackPanel(const Ref<>& root)
{
    if (!root)
        return;
    // A move also adds the root, so a panel tracked while the pointer is already over it need not
    // wait for an enter event.
    root->On<PointerMoveEvent>([root] { activeRoots.insert(root); }, Phase::TrickleDown);
    root->On<PointerEnterEvent>([root] { activeRoots.insert(root); });
    root->On<PointerLeaveEvent>([root] { activeRoots.erase(root); });
}

void VRThumbstickScroll::Update()
{
    std::erase_if(activeRoots, [](const Ref<>& root) { return !root || !root->IsAttached(); });
    const float push = StrongestThumbstick().y;
    if (std::abs(push) <= DeadZone)
        return;

    // Stretches what lies beyond the dead zone to 0 to 1, so scrolling starts gently: a push of
    // 0.575 gives 0.425 / 0.85 = 0.5, or 400 pixels a second. The sign is turned, so a positive
    // push lowers the offset.
    const float speed = std::copysign((std::abs(push) - DeadZone) / (1 - DeadZone) * ScrollSpeed, -push);
    // A screen's root lies inside the main root, and both may lead to one view, which must not scroll twice.
    std::set<Ref<ScrollView>> views;
    for (const auto& root : activeRoots)
        views.insert(root->Find<ScrollView>("*"));
    for (const auto& view : views)
        if (view && view->Axis() == ScrollAxis::Vertical)
            view->SetOffset(view->Offset() + speed * Engine::Time::DeltaTime());
}

} // namespace ViviruZI::XR
