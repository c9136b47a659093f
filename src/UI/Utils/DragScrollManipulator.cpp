/*
 * Turns pointer events on a scroll view into drag scrolling. A press moves the state from Idle to
 * Tracking, enough travel captures the pointer and moves it to Dragging, and the release returns
 * it to Idle and may start a repeating coast. The pointer handlers run while events trickle down,
 * ahead of the children, and stop propagation only once a drag is on.
 */
#include "UI/Utils/DragScrollManipulator.h"

#include <glm/geometric.hpp>

namespace ViviruZI::UI {

namespace {

constexpr float DragThreshold = 25;
constexpr float Deceleration = 0.95f;
constexpr float MinVelocity = 0.5f;
constexpr auto InertiaStep = 16ms;

} // namespace

DragScrollManipulator::~DragScrollManipulator()
{
    // The scheduled step captures `this`, so it must not outlive the manipulator.
    _inertia.Cancel();
}

void DragScrollManipulator::RegisterCallbacksOnTarget()
{
    using namespace Toolkit;

    _scrollView = Target().As<ScrollView>();
    Handle<PointerDownEvent>([this](UiPointerEvent& event) { OnPointerDown(event); }, Phase::TrickleDown);
    Handle<PointerMoveEvent>([this](UiPointerEvent& event) { OnPointerMove(event); }, Phase::TrickleDown);
    Handle<PointerUpEvent>([this](UiPointerEvent& event) { OnPointerUp(event); }, Phase::TrickleDown);
    Handle<PointerCaptureLostEvent>([this](const PointerCaptureLostEvent& event) {
        if (IsFollowing(event.PointerId))
            _state = State::Idle;
    });
}

bool DragScrollManipulator::IsFollowing(int pointerId) const
{
    return _state != State::Idle && pointerId == _pointerId;
}

void DragScrollManipulator::OnPointerDown(const Toolkit::UiPointerEvent& event)
{
    if (!_isEnabled || _scrollView->MaxOffset() <= 0)
        return;

    _inertia.Cancel();
    _state = State::Tracking;
    _pointerId = event.PointerId;
    _startPointer = _lastPointer = _scrollView->PanelToLocal(event.Position);
    _startScroll = _scrollView->Offset();
    _lastTime = event.Timestamp;
    _velocity = {};
}

void DragScrollManipulator::OnPointerMove(Toolkit::UiPointerEvent& event)
{
    if (!IsFollowing(event.PointerId))
        return;
    // The release happened where we could not see it.
    if (!event.IsPressed)
        return OnPointerUp(event);

    const Vec2 pointer = _scrollView->PanelToLocal(event.Position);
    if (_state == State::Tracking) {
        // Until the pointer has travelled 25 units the press may still be a click, so its events
        // pass through untouched.
        if (glm::distance(pointer, _startPointer) < DragThreshold)
            return;
        _scrollView->CapturePointer(_pointerId);
        _state = State::Dragging;
    }

    // Two events with the same timestamp keep the previous velocity, which avoids a division by
    // zero.
    if (event.Timestamp > _lastTime)
        _velocity = (pointer - _lastPointer) / static_cast<float>(ToSeconds(event.Timestamp - _lastTime));
    _lastPointer = pointer;
    _lastTime = event.Timestamp;
    event.StopPropagation();
    // Measured from the start of the drag, so no error builds up: from offset 100, a pointer whose
    // y has dropped by 30 gives 130.
    _scrollView->SetOffset(_startScroll - (pointer.y - _startPointer.y));
}

void DragScrollManipulator::OnPointerUp(Toolkit::UiPointerEvent& event)
{
    // Idle is set before the capture is released, so a capture-lost event from that release finds
    // nothing to end.
    if (!IsFollowing(event.PointerId) || std::exchange(_state, State::Idle) != State::Dragging)
        return;

    event.StopPropagation();
    _scrollView->ReleasePointer(_pointerId);
    if (glm::length(_velocity) >= MinVelocity)
        _inertia = _scrollView->Every(InertiaStep, [this] { return Coast(); });
}

bool DragScrollManipulator::Coast()
{
    // Velocity is in units per second: 100 becomes 95, and this 16 ms step scrolls by 1.52.
    _velocity *= Deceleration;
    const bool goesOn = glm::length(_velocity) >= MinVelocity;
    _scrollView->SetOffset(_scrollView->Offset() - _velocity.y * static_cast<float>(ToSeconds(InertiaStep)));
    return goesOn;
}

} // namespace ViviruZI::UI
