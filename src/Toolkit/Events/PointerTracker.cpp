/*
 * Turns raw pointer input into hover, press, click, capture and wheel events. Each input is
 * resolved to the element under its ray and updates that pointer's entry in `_pointers`; hover is
 * settled first, then the press, release or move goes to whatever `Receiver` picks, a captor
 * before all else. `SetChain` alone changes the hover and press chains, together with the style
 * states that mirror them. Handlers can call back in during a `Deliver`, so what is needed
 * afterwards is copied beforehand.
 */
#include "Toolkit/Events/PointerTracker.h"

#include "Toolkit/Elements/ElementParts.h"
#include "Toolkit/Events/FocusController.h"
#include "Toolkit/Events/Guarded.h"
#include "Toolkit/Events/Picker.h"
#include "Toolkit/Panels/Panel.h"
#include "Toolkit/Style/Selector.h"

#include <algorithm>

namespace ViviruZI::Toolkit {
namespace {

bool Holds(const std::vector<Ref<>>& chain, const Ref<>& element)
{
    return std::ranges::find(chain, element) != chain.end();
}

} // namespace

template <class E>
E PointerTracker::EventOf(const State& pointer)
{
    E event;
    event.PointerId = pointer.Id;
    event.Kind = pointer.Kind;
    event.Position = pointer.Position;
    event.IsPressed = pointer.IsDown;
    event.Timestamp = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::Now().time_since_epoch());
    return event;
}

void PointerTracker::Handle(const PointerInput& input)
{
    // A captor that has left the panel must not receive this input.
    DropStaleCaptures();
    State& pointer = _pointers[input.PointerId];
    pointer.Id = input.PointerId;
    pointer.Kind = input.Kind;
    if (input.Action == PointerInput::Actions::Exit)
        return Exit(pointer);

    const Vec2 before = pointer.Position;
    const auto hit = PickElement(*_panel.Root(), input.Aim);
    const Ref<> under = hit ? hit->Target : nullptr;
    // The position is measured on the captor's plane even when the ray has slid off it, so a drag
    // keeps getting positions. If the ray misses the plane, the last position stays.
    const Ref<> surface = pointer.Captor ? pointer.Captor : under ? under : _panel.Root();
    if (const auto met = ProjectOnto(*surface, input.Aim))
        pointer.Position = Vec2(input.Aim.At(met->Distance));

    // While a pointer is captured, nothing outside the captor counts as hovered.
    Hover(pointer, pointer.Captor && !pointer.Captor->Contains(under) ? pointer.Captor->Parent() : under);
    if (input.Action == PointerInput::Actions::Press)
        Press(pointer, under);
    else if (input.Action == PointerInput::Actions::Release)
        Release(pointer, under);
    else if (pointer.Position != before)
        Deliver(Receiver(pointer, under), EventOf<PointerMoveEvent>(pointer));
}

void PointerTracker::Press(State& pointer, const Ref<>& under)
{
    // Set before any event is built, since `EventOf` copies it into `IsPressed`.
    pointer.IsDown = true;
    SetChain(pointer, &State::Pressed, under, States::Active);
    _panel.GetFocus().MoveNear(under);
    // Marks the time in which a handler of the down event may capture the pointer and still get a
    // click; see `SetCaptor`.
    pointer.IsGoingDown = true;
    Deliver(Receiver(pointer, under), EventOf<PointerDownEvent>(pointer));
    pointer.IsGoingDown = false;
}

void PointerTracker::Release(State& pointer, const Ref<>& under)
{
    if (!std::exchange(pointer.IsDown, false))
        return;
    // Taken before the chain is emptied, because `Receiver` may fall back on it.
    const auto receiver = Receiver(pointer, under);
    // Sliding off a button abandons the press; it does not click what surrounds the button.
    const bool isAbandoned = pointer.Captor && !pointer.Captor->Contains(under);
    const auto pressed = SetChain(pointer, &State::Pressed, nullptr, States::Active);
    Deliver(receiver, EventOf<PointerUpEvent>(pointer));
    // The captor hears the release first, then the loss of its capture; a click comes last.
    SetCaptor(pointer.Id, nullptr);

    // The chain runs from the deepest element up, so this is the nearest one that holds both ends
    // of the press: pressed on a button's label and released on its icon, the button is clicked.
    const auto common =
        std::ranges::find_if(pressed, [&](const Ref<>& element) { return element && element->Contains(under); });
    // Checked again here because the handlers above may have detached or disabled the element.
    if (!isAbandoned && common != pressed.end() && (*common)->GetPanel() == &_panel && (*common)->IsEnabled())
        Deliver(*common, EventOf<ClickEvent>(pointer));
}

void PointerTracker::Exit(State& pointer)
{
    if (std::exchange(pointer.IsDown, false)) {
        const auto receiver = Receiver(pointer, nullptr);
        SetChain(pointer, &State::Pressed, nullptr, States::Active);
        Deliver(receiver, EventOf<PointerCancelEvent>(pointer));
    }
    SetCaptor(pointer.Id, nullptr);
    Hover(pointer, nullptr);
}

void PointerTracker::ExitAll()
{
    for (auto& [id, pointer] : _pointers)
        Exit(pointer);
}

void PointerTracker::Hover(State& pointer, const Ref<>& under)
{
    const auto before = SetChain(pointer, &State::Hovered, under, States::Hover);
    // A copy, as a handler may cause the pointer's chain to change during the loops.
    const auto now = pointer.Hovered;
    for (const auto& element : before)
        if (!Holds(now, element))
            Deliver(element, EventOf<PointerLeaveEvent>(pointer));
    // Leaving runs from the deepest element outwards, entering from the outermost inwards. Moving
    // from B to C, both directly inside A, B leaves and C enters, while A hears nothing.
    for (auto element = now.rbegin(); element != now.rend(); ++element)
        if (!Holds(before, *element))
            Deliver(*element, EventOf<PointerEnterEvent>(pointer));
}

PointerTracker::Chain PointerTracker::SetChain(State& pointer, Chain State::* chain, const Ref<>& deepest,
                                               unsigned state)
{
    Chain next;
    for (auto element = deepest; element; element = element->Parent()) {
        element->Parts().Style.SetState(state, true);
        next.push_back(element);
    }
    // The new chain is in place before the old states are cleared, so the check below sees this
    // pointer's new chain as well as the others'. With two pointers on one button, it loses the
    // state only when the second has gone too.
    auto previous = std::exchange(pointer.*chain, std::move(next));
    for (const auto& element : previous) {
        const auto keepsState = [&](const auto& entry) { return Holds(entry.second.*chain, element); };
        if (element && std::ranges::none_of(_pointers, keepsState))
            element->Parts().Style.SetState(state, false);
    }
    return previous;
}

Ref<> PointerTracker::Receiver(const State& pointer, const Ref<>& under) const
{
    if (pointer.Captor || under)
        return pointer.Captor ? pointer.Captor : under;
    // A press that has wandered off every element is still heard where it began.
    const auto pressed = std::ranges::find_if(
        pointer.Pressed, [&](const Ref<>& element) { return element && element->GetPanel() == &_panel; });
    return pressed != pointer.Pressed.end() ? *pressed : nullptr;
}

void PointerTracker::HandleWheel(const Ray& aim, Vec2 lines, KeyModifiers modifiers)
{
    const auto hit = PickElement(*_panel.Root(), aim);
    if (!hit)
        return;
    // Built from a temporary state, so the wheel changes no tracked pointer and goes to the
    // element under the ray regardless of captures.
    auto event = EventOf<PointerWheelEvent>({.Kind = PointerKind::Mouse, .Position = Vec2(aim.At(hit->Distance))});
    event.Delta = lines;
    event.Modifiers = modifiers;
    Deliver(hit->Target, std::move(event));
}

void PointerTracker::WithholdClick(int pointerId)
{
    // With no pressed chain, `Release` finds nothing to click, though the up event is still sent.
    SetChain(_pointers[pointerId], &State::Pressed, nullptr, States::Active);
}

Ref<> PointerTracker::CaptorOf(int pointerId) const
{
    const auto pointer = _pointers.find(pointerId);
    return pointer != _pointers.end() ? pointer->second.Captor : nullptr;
}

void PointerTracker::SetCaptor(int pointerId, const Ref<>& captor)
{
    State& pointer = _pointers[pointerId];
    pointer.Id = pointerId;
    if (pointer.Captor.Get() == captor.Get())
        return;
    // A capture taken after the down event has been handled, as when a drag begins, gives up the
    // click.
    if (captor && pointer.IsDown && !pointer.IsGoingDown)
        SetChain(pointer, &State::Pressed, nullptr, States::Active);
    PointerCaptureLostEvent lost;
    lost.PointerId = pointerId;
    // The captor is replaced before the old one is told, so its handler already sees the new
    // captor through `CaptorOf`.
    Deliver(std::exchange(pointer.Captor, captor), std::move(lost));
}

std::vector<PointerCapture> PointerTracker::Captures() const
{
    std::vector<PointerCapture> captures;
    for (const auto& [id, pointer] : _pointers)
        if (pointer.Captor)
            captures.push_back({id, pointer.Captor});
    return captures;
}

void PointerTracker::DropStaleCaptures()
{
    // A destroyed captor leaves an empty handle, which counts as no capture and is passed over.
    for (const auto& [id, pointer] : _pointers)
        if (pointer.Captor && pointer.Captor->GetPanel() != &_panel)
            SetCaptor(id, nullptr);
}

} // namespace ViviruZI::Toolkit
