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

/// The last shown scope in the order of the tree, which is the front-most: a walk from the end that stops at it.
Ref<> LastScopeIn(const Ref<>& element)
{
    for (std::size_t child = element->ChildCount(); child-- > 0;)
        if (auto found = LastScopeIn(element->ChildAt(child)))
            return found;
    return element->IsFocusScope() && element->IsDisplayed() ? element : nullptr;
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
    const auto last = LastScopeIn(_panel.Root());
    return last ? last : _panel.Root();
}

bool FocusController::IsOpen(const Ref<>& scope) const
{
    return scope && scope->GetPanel() == &_panel && scope->IsFocusScope() && scope->IsDisplayed();
}

void FocusController::MoveTo(const Ref<>& element, bool fromKeyboard)
{
    // A popup that takes the focus as it opens still learns who opened it.
    FollowScopes();
    Change(element, fromKeyboard);
}

void FocusController::FollowScopes()
{
    for (auto at = _openings.size(); at-- > 0;) {
        if (IsOpen(_openings[at].Scope))
            continue;
        // The focus leaves a popup that is on its way out, though it still shows as it fades.
        if (_focused && IsWithin(_focused.Get(), _openings[at].Scope.Get()))
            Change(nullptr, false);
        _closed = std::move(_openings[at]);
        _openings.erase(_openings.begin() + static_cast<std::ptrdiff_t>(at));
    }
    const auto scope = Scope();
    if (scope == _panel.Root() || std::ranges::find(_openings, scope, &Opening::Scope) != _openings.end())
        return;
    // One popup that replaces another hands back to what opened the first.
    if (_closed)
        _openings.push_back({scope, _closed->Opener, _closed->OpenerName});
    else
        _openings.push_back({scope, _focused, _focused ? _focused->Name() : std::string()});
    _closed.reset();
}

void FocusController::GiveBack()
{
    if (!_closed)
        return;
    if (_focused) {
        _closed.reset();
        return;
    }
    auto opener = _closed->Opener;
    if ((!opener || opener->GetPanel() != &_panel) && !_closed->OpenerName.empty()) {
        // Only a name that one control has: of many cards by one name, another would be a surprise.
        auto named = _panel.Root()->FindAll("#" + _closed->OpenerName);
        std::erase_if(named, [this](const Ref<>& element) { return !CanFocus(element); });
        opener = named.size() == 1 ? named.front() : nullptr;
    }
    // What opened it may still be hidden, as a toolbar that shows again once its search has gone.
    if (CanFocus(opener)) {
        _closed.reset();
        Change(opener, _keysInUse);
    }
}

void FocusController::Change(const Ref<>& element, bool fromKeyboard)
{
    if (fromKeyboard)
        _keysInUse = true;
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
    _keysInUse = false;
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

bool FocusController::StepInList(bool backwards)
{
    Ref<> list = _focused;
    while (list && !list->IsKeyList())
        list = list->Parent();
    if (!list)
        return false;
    auto entries = list->FindAll();
    std::erase_if(entries, [this](const Ref<>& element) { return !CanFocus(element); });
    if (backwards)
        std::ranges::reverse(entries);
    const auto current = std::ranges::find(entries, _focused);
    if (current == entries.end() || current + 1 == entries.end())
        return false;
    MoveTo(*(current + 1), true);
    return true;
}

void FocusController::DropIfStale()
{
    FollowScopes();
    if (_focused && !CanFocus(_focused))
        Change(nullptr, false);
    GiveBack();
}

} // namespace ViviruZI::Toolkit
