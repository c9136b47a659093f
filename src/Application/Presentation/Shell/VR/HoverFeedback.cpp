/*
 * Watches pointer moves under a registered root, works out which card or button lies beneath, and
 * plays a pulse and a sound when that changes. Roots registered with one instance share its hover
 * state.
 */
#include "Application/Presentation/Shell/VR/HoverFeedback.h"

#include "Toolkit/Toolkit.h"
#include "XR/Feedback/XRHapticService.h"

namespace ViviruZI::Application {
namespace {

using namespace Toolkit;

Ref<> FindCardAncestor(const Ref<>& element)
{
    // Null in gives null out, which OnPointerOver needs when nothing was hovered before.
    return element ? element->Closest(".scenario-card, .course-card") : nullptr;
}

} // namespace

HoverFeedback::HoverFeedback(std::shared_ptr<XR::XRHapticService> haptics, std::shared_ptr<IAudioFeedbackService> audio)
    : _haptics(std::move(haptics)), _audio(std::move(audio))
{
}

void HoverFeedback::RegisterVRHoverHaptics(const Ref<>& root)
{
    const auto self = shared_from_this();
    root->On<PointerMoveEvent>([self](PointerMoveEvent& event) { self->OnPointerOver(event.Target); },
                               Phase::TrickleDown);
    root->On<PointerLeaveEvent>([self] { self->Forget(); });
    root->On<ClickEvent>([self] { self->_audio->PlayClick(); }, Phase::TrickleDown);
}

void HoverFeedback::OnPointerOver(const Ref<>& target)
{
    const auto card = FindCardAncestor(target);
    // A card wins over a button inside it, so moving among one card's buttons is no new hover.
    const auto hovered = card ? card : target->Closest("Button");
    if (hovered == _hovered ||
        (card && card == _recentlyLeftCard && Clock::Now() - _recentlyLeftAt < RevertSuppression))
        return;
    // Just cards are remembered as recently left; leaving a plain button keeps the earlier card
    // and time.
    if (const auto left = FindCardAncestor(std::exchange(_hovered, hovered))) {
        _recentlyLeftCard = left;
        _recentlyLeftAt = Clock::Now();
    }
    if (hovered) {
        _haptics->PlayHover();
        _audio->PlayHover();
    }
}

} // namespace ViviruZI::Application
