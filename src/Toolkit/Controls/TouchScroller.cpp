/*
 * Follows one touch at a time on a scroll view, in the trickle-down phase, so it sees the touch
 * before the elements inside. A press records the start, a long enough move turns it into a drag
 * that captures the pointer, and the release turns the latest samples into a glide. Offsets go out
 * through _moveTo, and the view's own offset is read back to learn what it accepted.
 */
#include "Toolkit/Controls/TouchScroller.h"

#include "Core/Time/Clock.h"
#include "Toolkit/Controls/ScrollView.h"

#include <cmath>

namespace ViviruZI::Toolkit {
namespace {

constexpr float DragThreshold = 8;
/// The stretch of a drag that decides the speed of its fling.
constexpr auto VelocityWindow = 100ms;
/// In pixels a second.
constexpr float RestingSpeed = 20;
/// How much of its speed a glide keeps after a second.
constexpr float Retention = 0.05f;

/// Whether a scroll view inside `view` is being dragged already, or lies under the finger and scrolls the same way.
bool BelongsToInnerView(const ScrollView& view, const UiPointerEvent& event)
{
    // Stops before the view itself. A sideways strip in a vertical list does not count unless it
    // already holds the pointer.
    for (auto element = event.Target; element && element.Get() != &view; element = element->Parent()) {
        const auto inner = element.As<ScrollView>();
        if (inner && inner->MaxOffset() > 0 &&
            (inner->Axis() == view.Axis() || inner->HasPointerCapture(event.PointerId)))
            return true;
    }
    return false;
}

} // namespace

void TouchScroller::RegisterCallbacksOnTarget()
{
    Handle<PointerDownEvent>([this](PointerDownEvent& event) { OnPointerDown(event); }, Phase::TrickleDown);
    Handle<PointerMoveEvent>([this](PointerMoveEvent& event) { OnPointerMove(event); }, Phase::TrickleDown);
    Handle<PointerUpEvent>([this](const PointerUpEvent& event) { OnPointerUp(event); }, Phase::TrickleDown);
}

void TouchScroller::OnPointerDown(PointerDownEvent& event)
{
    // A second finger cannot disturb a running drag, but a drag that has lost its capture gives
    // way to the new touch.
    if (event.Kind != PointerKind::Touch || (_isDragging && _view.HasPointerCapture(_pointer)))
        return;
    StopGliding();
    _pointer = event.PointerId;
    _start = Oriented(event);
    _isDragging = false;
}

void TouchScroller::OnPointerMove(PointerMoveEvent& event)
{
    if (event.PointerId != _pointer || !event.IsPressed)
        return;
    const Vec2 position = Oriented(event), travel = glm::abs(position - _start);
    if (!_isDragging) {
        // Travel along the scrolling axis must reach the threshold and not fall short of the
        // travel across: (9, 4) starts a drag, (9, 12) does not.
        if (travel.x < DragThreshold || travel.x < travel.y || _view.MaxOffset() <= 0 ||
            BelongsToInnerView(_view, event))
            return;
        _isDragging = true;
        // Starts from the point where the threshold was crossed, so the content does not jump:
        // from 100 to 111 the sample is 108 and the view scrolls by 3, not 11.
        _recent = {{event.Timestamp, _start.x + std::copysign(DragThreshold, position.x - _start.x)}};
        _view.CapturePointer(_pointer);
    }
    _moveTo(_view.Offset() - (position.x - _recent.back().Position));
    _recent.push_back({event.Timestamp, position.x});
    // The sample just added has age zero, so the queue never runs empty here.
    while (event.Timestamp - _recent.front().Time > VelocityWindow)
        _recent.pop_front();
}

void TouchScroller::OnPointerUp(const PointerUpEvent& event)
{
    if (event.PointerId != _pointer)
        return;
    _pointer = NoPointer;
    // A finger that rested before lifting flings nothing.
    if (!std::exchange(_isDragging, false) || event.Timestamp - _recent.back().Time > VelocityWindow)
        return;
    // First minus last, because the offset runs against the finger: from 300 to 240 in 50 ms gives
    // 1200 a second.
    if (const auto span = event.Timestamp - _recent.front().Time; span > 0ms)
        Glide((_recent.front().Position - _recent.back().Position) / static_cast<float>(ToSeconds(span)));
}

void TouchScroller::Glide(float velocity)
{
    _glide = _view.Every(0ms, [this, velocity, last = Clock::Now()]() mutable {
        const auto elapsed = Clock::Now() - std::exchange(last, Clock::Now());
        const float slower = velocity * std::pow(Retention, static_cast<float>(ToSeconds(elapsed)));
        // Adds the exact distance covered while the speed decays, so the frame rate does not
        // matter: 1000 falls to 50 in a second and covers -950 / ln 0.05, about 317.
        const float wanted = _view.Offset() + (slower - std::exchange(velocity, slower)) / std::log(Retention);
        _moveTo(wanted);
        // Also ends when the view did not take the wanted offset, as at the end of its content.
        return std::abs(velocity) > RestingSpeed && _view.Offset() == wanted;
    });
}

Vec2 TouchScroller::Oriented(const UiPointerEvent& event) const
{
    const Vec2 local = _view.PanelToLocal(event.Position);
    return _view.Axis() == ScrollAxis::Vertical ? Vec2(local.y, local.x) : local;
}

} // namespace ViviruZI::Toolkit
