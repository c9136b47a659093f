/*
 * Covers one card at a time with an overlay whose button passes its click on to the card. Show
 * removes what was there before and fades the new overlay in, while Hide and HideAll fade it out
 * through one path. The only shared state is the active card; its overlays are found again by
 * class among its children.
 */
#include "XR/Gaze/VRGazeCardOverlay.h"

#include "Toolkit/Controls/Label.h"
#include "Toolkit/Text/Icons.h"

namespace ViviruZI::XR::VRGazeCardOverlay {
namespace {

using namespace Toolkit;

constexpr std::string_view CtaIconClass = "gaze-card-cta__icon";
constexpr std::chrono::milliseconds FadeMs{180};

Ref<> activeCard;

std::vector<Ref<>> OverlaysOf(const Ref<>& card)
{
    auto overlays = card ? card->Children() : std::vector<Ref<>>();
    std::erase_if(overlays, [](const Ref<>& child) { return !child->HasClass(OverlayClass); });
    return overlays;
}

Ref<> BuildOverlay(const Ref<>& card)
{
    auto overlay = Make().WithName(OverlayClass).WithClass(OverlayClass);
    const auto button = overlay->Add().WithName(CtaClass).WithClass(CtaClass);
    button->Add<Label>(Icons::ExternalLink).WithName("gaze-card-cta-icon").WithClass(CtaIconClass).Unpickable();
    // The card gets a click of its own, and the button's is stopped here so that it does not
    // bubble up as a second one.
    button->On<ClickEvent>([card](ClickEvent& event) {
        event.StopPropagation();
        card->Send(ClickEvent{});
    });
    // A card that acts on a submit would otherwise act twice.
    button->On<SubmitEvent>([](SubmitEvent& event) { event.StopPropagation(); });
    return overlay;
}

void FadeAndRemove(const Ref<>& overlay)
{
    overlay->Style().SetOpacity(0);
    // Off at once, so the overlay cannot be picked during its fade. Show's delayed fade-in reads
    // the same flag.
    overlay->SetPickable(false);
    for (const auto& child : overlay->Children())
        child->SetPickable(false);
    overlay->After(FadeMs, [overlay] { overlay->Destroy(); });
}

} // namespace

void Show(const Ref<>& card)
{
    if (!card)
        return;
    if (card != activeCard)
        HideAll();
    // An overlay that is still fading out after a Hide also counts, so two do not stack on one
    // card.
    for (const auto& earlier : OverlaysOf(card))
        earlier->Destroy();

    activeCard = card;
    const auto overlay = card->Add(BuildOverlay(card));
    // If the overlay is hidden before this runs, it is no longer pickable and stays transparent.
    overlay->After(std::chrono::milliseconds(1), [overlay] {
        if (overlay->IsPickable())
            overlay->Style().SetOpacity(1);
    });
}

void Hide(const Ref<>& card)
{
    if (card == activeCard)
        HideAll();
}

void HideAll()
{
    // The active card is cleared first, so a second call gets a null card and an empty list.
    for (const auto& overlay : OverlaysOf(std::exchange(activeCard, nullptr)))
        FadeAndRemove(overlay);
}

} // namespace ViviruZI::XR::VRGazeCardOverlay
