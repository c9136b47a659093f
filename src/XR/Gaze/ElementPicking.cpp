/*
 * Finds the element under a gaze point, decides which of its ancestors takes the click, and sends
 * that click. ManualPick walks down the tree to a leaf, FindClickable climbs from there, and
 * DispatchClick sends the events.
 */
#include "Toolkit/Events/Events.h"
#include "XR/Cursor/PanelHits.h"
#include "XR/Gaze/VRGazeCardOverlay.h"
#include "XR/Gaze/VRGazeManager.h"

#include <algorithm>

namespace ViviruZI::XR {

using namespace Toolkit;

namespace {

constexpr std::string_view PickClipClass = "vr-pick-clip";

/// Elements that handle their own clicks. The first class that an element carries decides, and a card's means "no".
constexpr std::string_view ClickableClasses[] = {
    "anam-debug__title",
    "scenario-card",
    "course-card",
    "selectable-item",
    VRGazeCardOverlay::CtaClass,
    "player-button",
    "player-button-arrow",
    "player-hotspot",
    "player-icon-button",
    "player-audio-icon",
    "player-tooltip__audio-overlay",
    "media-panel__audio-play-icon",
    "player-direction",
    "score-panel__button",
    "vr-class-inform-banner__pill",
    "media-panel__nav-button",
    "media-panel__scroll-btn",
    "player-tooltip__media-overlay",
    "media-panel__video-overlay",
    "scenario-details__cancel-action",
};

// Children are tried from last to first, because later siblings lie on top, and before the element
// itself. A child that sticks out of its parent can still be hit, unless the parent carries the
// clip class and has a size. An undisplayed element rules out its whole subtree, whereas an
// invisible or unpickable one rules out only itself.
Ref<> ManualPickIn(const Ref<>& element, Vec2 panelPoint)
{
    if (element->Resolved().Display == Display::None)
        return nullptr;
    const Vec2 local = element->PanelToLocal(panelPoint);
    if (element->HasClass(PickClipClass) && element->Width() > 0 && element->Height() > 0 &&
        !IsInsideBox(*element, local))
        return nullptr;
    for (auto index = element->ChildCount(); index-- > 0;)
        if (auto leaf = ManualPickIn(element->ChildAt(index), panelPoint))
            return leaf;
    const bool isHit = element->IsPickable() && element->Resolved().Visibility == Visibility::Visible &&
                       IsInsideBox(*element, local) && element->ContainsPoint(local);
    return isHit ? element : nullptr;
}

} // namespace

Ref<> VRGazeManager::ManualPick(const Ref<>& root, Vec2 point)
{
    return root ? ManualPickIn(root, root->LocalToPanel(point)) : nullptr;
}

Ref<> VRGazeManager::FindClickable(const Ref<>& start)
{
    for (Ref<> element = start; element; element = element->Parent()) {
        if (element->IsClickable())
            return element;
        // The order of the list matters: an element with both "scenario-card" and
        // "selectable-item" matches the former first and yields null. An element that is clickable
        // by itself has already been returned above.
        const auto* carried =
            std::ranges::find_if(ClickableClasses, [&](std::string_view name) { return element->HasClass(name); });
        if (carried != std::end(ClickableClasses))
            return *carried == "scenario-card" || *carried == "course-card" ? nullptr : element;
        // The climb ends at the overlay, so its bare area clicks nothing behind it. Its
        // call-to-action is found earlier, through the list.
        if (element->HasClass(VRGazeCardOverlay::OverlayClass))
            return nullptr;
        if (element->IsFocusable() && element->IsPickable())
            return element;
    }
    return nullptr;
}

void VRGazeManager::DispatchClick(const Ref<>& target)
{
    target->Send(SubmitEvent{});
    // The submit handler may have removed the element, so the reference is tested again.
    if (target)
        target->Send(ClickEvent{});
}

} // namespace ViviruZI::XR
