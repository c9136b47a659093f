/*
 * Watches for a rightward swipe that begins near the element's left edge and calls the back action
 * for it. A press within the edge strip stores the pointer and its start, later moves are measured
 * from there, and a completed swipe or the end of the pointer forgets it.
 */
#include "UI/Utils/EdgeSwipeManipulator.h"

#include "Engine/Math/Scalars.h"

#include <cmath>

namespace ViviruZI::UI {

namespace {

constexpr float EdgeThreshold = 40;
constexpr float SwipeThreshold = 80;
constexpr float AngleThreshold = 30;

} // namespace

void EdgeSwipeManipulator::RegisterCallbacksOnTarget()
{
    using namespace Toolkit;

    const auto stop = [this](const auto& event) { StopTracking(event.PointerId); };
    Handle<PointerDownEvent>([this](const UiPointerEvent& event) { OnPointerDown(event); }, Phase::TrickleDown);
    Handle<PointerMoveEvent>([this](const UiPointerEvent& event) { OnPointerMove(event); }, Phase::TrickleDown);
    Handle<PointerUpEvent>(stop, Phase::TrickleDown);
    Handle<PointerCancelEvent>(stop, Phase::TrickleDown);
    Handle<PointerCaptureLostEvent>(stop);
}

void EdgeSwipeManipulator::OnPointerDown(const Toolkit::UiPointerEvent& event)
{
    if (event.LocalPosition().x > EdgeThreshold)
        return;
    _pointerId = event.PointerId;
    _start = event.LocalPosition();
}

void EdgeSwipeManipulator::OnPointerMove(const Toolkit::UiPointerEvent& event)
{
    if (_pointerId != event.PointerId)
        return;

    const Vec2 travel = event.LocalPosition() - _start;
    const float degrees = std::abs(std::atan2(travel.y, travel.x)) * Engine::RadiansToDegrees;
    // Travel of (80, 40) lies at about 27 degrees and counts; (80, 50) lies at 32 and does not
    // yet.
    if (travel.x >= SwipeThreshold && degrees < AngleThreshold) {
        // Forgotten first, so that further moves of the same press cannot fire the action again.
        _pointerId.reset();
        Notify(_onSwipeBack);
    }
}

void EdgeSwipeManipulator::StopTracking(int pointerId)
{
    if (_pointerId == pointerId)
        _pointerId.reset();
}

} // namespace ViviruZI::UI
