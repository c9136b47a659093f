#include "Toolkit/Events/FocusController.h"

#include "Toolkit/Elements/ElementParts.h"
#include "Toolkit/Events/Guarded.h"
#include "Toolkit/Panels/Panel.h"
#include "Toolkit/Style/Selector.h"

#include <algorithm>

namespace ViviruZI::Toolkit {

bool FocusController::CanFocus(const Ref<>& element) const
{
    if (!element || element->GetPanel() != &_panel || !element->IsFocusable() || !element->IsEnabled() ||
        !element->IsDisplayed())
        return false;
    const auto scope = Scope();
    for (const Element* at = element.Get(); at; at = at->Parent().Get())
        if (at == scope.Get())
            return true;
    return false;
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

void FocusController::Step(bool backwards)
{
    auto stops = _panel.Root()->FindAll();
    std::erase_if(stops, [this](const Ref<>& element) { return !CanFocus(element); });
    if (stops.empty())
        return;
    if (backwards)
        std::ranges::reverse(stops);
    const auto current = std::ranges::find(stops, _focused);
    MoveTo(current == stops.end() || current + 1 == stops.end() ? stops.front() : *(current + 1), true);
}

void FocusController::DropIfStale()
{
    if (_focused && !CanFocus(_focused))
        MoveTo(nullptr);
}

} // namespace ViviruZI::Toolkit
