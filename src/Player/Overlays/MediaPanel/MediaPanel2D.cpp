/*
 * Shows the carousel on a flat screen over a backdrop and turns pointer input into carousel calls.
 * A press and a click that both hit the backdrop itself close the panel. A press on the card is
 * remembered until the same pointer is released, and the distance between the two decides whether
 * the slide changes.
 */
#include "Player/Overlays/MediaPanel/MediaPanel2D.h"

#include "Engine/Device/Screen.h"

#include <cmath>

namespace ViviruZI::Player::MediaPanel {

using namespace Toolkit;

namespace {

// Scales 40 pixels with the screen's density: 80 at 320 dpi. A dpi that isn't positive leaves it
// at 40.
float SwipeThreshold()
{
    constexpr float BaseDpi = 160, PixelsAtBaseDpi = 40;
    const float dpi = Engine::Screen::Current().Dpi();
    return PixelsAtBaseDpi * (dpi > 0 ? dpi / BaseDpi : 1);
}

} // namespace

MediaPanel2D::MediaPanel2D(SlideContext context) : SlideCarousel(std::move(context), CardWidth) {}

void MediaPanel2D::Present(const Ref<>& panel)
{
    _document.emplace("MediaPanel2D", OverlayDocument::FlatSettings(), OverlayOrder::MediaPanel2D);
    const auto backdrop = _document->Root()->Add().WithClass("media-panel__backdrop");
    backdrop->Add(panel);
    CloseOnTap(backdrop);
    FollowSwipes();
}

void MediaPanel2D::CloseOnTap(const Ref<>& backdrop)
{
    // A swipe that runs off the card also ends as a click on the backdrop.
    backdrop->On<PointerDownEvent>(
        [this](const PointerDownEvent& event) { _pressedBackdrop = event.Target == event.CurrentTarget; },
        Phase::TrickleDown);
    backdrop->On<ClickEvent>([this](const ClickEvent& event) {
        if (_pressedBackdrop && event.Target == event.CurrentTarget)
            CloseByUser();
    });
}

void MediaPanel2D::FollowSwipes()
{
    _card->On<PointerDownEvent>(
        [this](const PointerDownEvent& event) {
            _swipePointer = event.PointerId;
            _swipeStart = event.Position;
        },
        Phase::TrickleDown);
    _card->On<PointerUpEvent>(
        [this](const PointerUpEvent& event) {
            // A later press replaces the remembered pointer, so the release of an earlier finger
            // is ignored here.
            if (event.PointerId != _swipePointer)
                return;
            _swipePointer = NoPointer;
            EndSwipe(event.Position - _swipeStart);
        },
        Phase::TrickleDown);
}

void MediaPanel2D::EndSwipe(Vec2 travel)
{
    // At 160 dpi a travel of (-90, 30) goes to the next slide, while (-30, 0) is too short and
    // (-90, 100) too steep.
    if (std::abs(travel.x) < SwipeThreshold() || std::abs(travel.y) > std::abs(travel.x))
        return;
    if (travel.x < 0)
        NextSlide();
    else
        PreviousSlide();
}

} // namespace ViviruZI::Player::MediaPanel
