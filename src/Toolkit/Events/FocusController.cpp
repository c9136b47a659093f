#include "Toolkit/Events/FocusController.h"

#include "Toolkit/Elements/ElementParts.h"
#include "Toolkit/Events/Guarded.h"
#include "Toolkit/Panels/Panel.h"
#include "Toolkit/Style/Selector.h"

#include <algorithm>

namespace ViviruZI::Toolkit {
namespace {

/// A control reached by the keys is brought into sight by every scroll view that holds it, the innermost first.
void ScrollIntoView(const Ref<>& element)
{
    for (Ref<> at = element->Parent(); at; at = at->Parent())
        at->BringIntoView(element);
}

bool IsWithin(const Element* element, const Element* scope)
{
    for (const Element* at = element; at; at = at->Parent().Get())
        if (at == scope)
            return true;
    return false;
}

} // namespace

bool FocusController::CanFocus(const Ref<>& element) const
{
    if (!element || element->GetPanel() != &_panel || !element->IsFocusable() || !element->IsEnabled() ||
        !element->IsDisplayed())
        return false;
    return IsWithin(element.Get(), Scope().Get());
}

bool FocusController::IsScoped() const
{
    return Scope() != _panel.Root();
}

bool FocusController::HasStops() const
{
    const auto all = Scope()->FindAll();
    return std::ranges::any_of(all, [this](const Ref<>& element) { return CanFocus(element); });
}

Ref<> FocusController::CancelControl() const
{
    const auto scope = Scope();
    const auto all = scope->FindAll();
    const auto found = std::ranges::find_if(all.rbegin(), all.rend(), [&](const Ref<>& element) {
        return element->IsCancelControl() && element->IsEnabled() && element->IsDisplayed() && element != scope;
    });
    if (found != all.rend())
        return *found;
    return scope->IsCancelControl() && scope->IsEnabled() ? scope : nullptr;
}

Ref<> FocusController::Scope() const
{
    auto scopes = _panel.Root()->FindAll();
    const auto last = std::ranges::find_if(scopes.rbegin(), scopes.rend(), [](const Ref<>& element) {
        return element->IsFocusScope() && element->IsDisplayed();
    });
    return last == scopes.rend() ? _panel.Root() : *last;
}

void FocusController::MoveTo(const Ref<>& element, bool fromKeyboard)
{
    const Ref<> next = element;
    if (next && next.Get() == _focused.Get()) {
        next->Parts().Style.SetState(States::FocusVisible, fromKeyboard);
        if (fromKeyboard)
            ScrollIntoView(next);
        return;
    }
    if (next.Get() == _focused.Get())
        return;
    if (const auto previous = std::exchange(_focused, next)) {
        previous->Parts().Style.SetState(States::Focus, false);
        previous->Parts().Style.SetState(States::FocusVisible, false);
        Deliver(previous, FocusOutEvent{});
    }
    if (next && next == _focused) {
        next->Parts().Style.SetState(States::Focus, true);
        next->Parts().Style.SetState(States::FocusVisible, fromKeyboard);
        if (fromKeyboard)
            ScrollIntoView(next);
        Deliver(next, FocusInEvent{});
    }
}

void FocusController::MoveNear(const Ref<>& element)
{
    auto candidate = element;
    while (candidate && !CanFocus(candidate))
        candidate = candidate->Parent();
    MoveTo(candidate);
}

bool FocusController::Step(bool backwards, bool wraps)
{
    auto stops = _panel.Root()->FindAll();
    std::erase_if(stops, [this](const Ref<>& element) { return !CanFocus(element); });
    if (stops.empty())
        return false;
    if (backwards)
        std::ranges::reverse(stops);
    const auto current = std::ranges::find(stops, _focused);
    const bool atEnd = current != stops.end() && current + 1 == stops.end();
    if (atEnd && !wraps)
        return false;
    MoveTo(current == stops.end() || atEnd ? stops.front() : *(current + 1), true);
    return true;
}

void FocusController::DropIfStale()
{
    if (_focused && !CanFocus(_focused))
        MoveTo(nullptr);
}

} // namespace ViviruZI::Toolkit
