/*
 * Queues posted input and plays it out frame by frame, updating the state that can be polled
 * before raising the matching event. `BeginFrame` first ages last frame's state and then hands
 * queued events to the `Handle` overloads. Where the mouse acts as a finger, its handlers feed
 * pointer events back through the same path as real touches.
 */
#include "Engine/Input/Input.h"

#include "Engine/Scene/Guarded.h"

#include <algorithm>

namespace ViviruZI::Engine {

namespace {

constexpr int MouseFinger = 0;
constexpr int MirroredFinger = 1;

// Such a touch is still listed, but no longer counts as down.
bool IsOver(const Touch& touch)
{
    return touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled;
}

bool PressesOrReleases(const InputEvent& event)
{
    if (const auto* pointer = std::get_if<PointerEvent>(&event))
        return pointer->Phase != PointerPhase::Move && pointer->Phase != PointerPhase::Hover;
    return std::holds_alternative<MouseButtonEvent>(event);
}

} // namespace

float Input::KeyAxis(Key negative, Key positive) const
{
    // With both keys held the two cancel out to 0.
    return IsEnteringText() ? 0.0f : static_cast<float>(IsKeyDown(positive) - IsKeyDown(negative));
}

void Input::BeginFrame(PixelSize screenSize)
{
    _screenSize = screenSize;
    _mouse.Delta = _mouse.Wheel = Vec2(0);
    // Finished touches go before the rest are marked stationary; in the other order they would
    // look held again.
    std::erase_if(_touches, IsOver);
    for (Touch& touch : _touches)
        touch.Phase = TouchPhase::Stationary;

    _delivered = !_queue.empty();
    while (!_queue.empty()) {
        const InputEvent event = std::move(_queue.front());
        // Taken off the queue before it is handled, so a handler may post more events or clear the
        // queue.
        _queue.pop_front();
        RunGuarded("Input", [&] { std::visit([this](const auto& held) { Handle(held); }, event); });
        // If a press and its release are both waiting, this frame sees the press and the next one
        // the release.
        if (PressesOrReleases(event))
            break;
    }
}

bool Input::IsEngaged() const
{
    return _delivered || !_touches.empty() || !_keysDown.empty() ||
           std::ranges::find(_mouse.Buttons, true) != _mouse.Buttons.end();
}

void Input::ReleaseAll()
{
    _queue.clear();
    _keysDown.clear();
    _mouse.Buttons = {};
    // Walks a copy, since listeners run inside the loop. Cancelled touches stay listed until the
    // next `BeginFrame`; keys and buttons are let go without an event.
    for (const Touch& touch : std::vector(_touches))
        RunGuarded("Input", [&] { Handle(PointerEvent{PointerPhase::Cancel, touch.Id, touch.Position}); });
}

void Input::Handle(const PointerEvent& event)
{
    const auto touch = std::ranges::find(_touches, event.PointerId, &Touch::Id);
    // A second `Down` of a finger that is down, and a move, release or cancel of one that is not,
    // are dropped without an event. `Hover` passes through and leaves the touches alone.
    const bool isDown = touch != _touches.end() && !IsOver(*touch);
    if (event.Phase == PointerPhase::Down) {
        if (isDown)
            return;
        _touches.push_back({event.PointerId, TouchPhase::Began, event.Position});
    } else if (event.Phase != PointerPhase::Hover) {
        if (!isDown)
            return;
        touch->Position = event.Position;
        touch->Phase = event.Phase == PointerPhase::Move ? TouchPhase::Moved
                       : event.Phase == PointerPhase::Up ? TouchPhase::Ended
                                                         : TouchPhase::Canceled;
    }
    OnPointer.Raise(event);
}

void Input::Handle(const MouseMoveEvent& event)
{
    _mouse.Delta += event.Position - _mouse.Position;
    _mouse.Position = event.Position;
    MoveMouseFingers(_mouse.IsDown(MouseButton::Left) ? PointerPhase::Move : PointerPhase::Hover);
}

void Input::Handle(const MouseButtonEvent& event)
{
    // Getting to the place of a press is not part of the drag that it starts.
    if (event.IsDown)
        _mouse.Delta = Vec2(0);
    _mouse.Position = event.Position;
    _mouse.Buttons[static_cast<std::size_t>(event.Button)] = event.IsDown;
    if (event.Button != MouseButton::Left)
        return;
    // Decided at the press and kept for the whole drag, so letting go of Control midway does not
    // strand the second finger on the screen.
    if (event.IsDown)
        _mouseIsPinching = IsKeyDown(Key::Control);
    MoveMouseFingers(event.IsDown ? PointerPhase::Down : PointerPhase::Up);
}

void Input::Handle(const WheelEvent& event)
{
    // The polled wheel adds up on any device, but the event is raised only where the mouse is a
    // finger.
    _mouse.Wheel += event.Delta;
    if (_mouseIsFinger)
        OnWheel.Raise(event);
}

void Input::Handle(const KeyEvent& event)
{
    if (event.IsDown)
        _keysDown.insert(event.Code);
    else
        _keysDown.erase(event.Code);
    OnKey.Raise(event);
}

void Input::Handle(const TextEvent& event)
{
    OnText.Raise(event);
}

void Input::MoveMouseFingers(PointerPhase phase)
{
    if (!_mouseIsFinger)
        return;
    Handle(PointerEvent{phase, MouseFinger, _mouse.Position});
    // The second finger mirrors the first about the middle: on an 800 by 600 screen, (100, 200)
    // gives (700, 400). Hovering has no second finger, even though the flag outlasts the release.
    if (_mouseIsPinching && phase != PointerPhase::Hover)
        Handle(PointerEvent{phase, MirroredFinger, _screenSize - _mouse.Position});
}

} // namespace ViviruZI::Engine
