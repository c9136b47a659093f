#include "Toolkit/Events/FocusController.h"

#include "Toolkit/Elements/ElementParts.h"
#include "Toolkit/Events/Guarded.h"
#include "Toolkit/Panels/Panel.h"
#include "Toolkit/Style/Selector.h"

#include <algorithm>

namespace ViviruZI::Toolkit {
namespace {

/// How long the control that opened a closed sheet, or one that had the focus before, may take to show again, as a
/// screen that slides back in or a toolbar that returns once its search has gone, before a control in sight that has
/// never had the focus takes it.
constexpr Duration ReturnWait = 500ms;
/// A panel that shows no control by then keeps the focus on nothing.
constexpr Duration SearchLimit = 3s;
/// Enough to go back through a few screens.
constexpr std::size_t HistoryLength = 8;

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

/// The chain of ancestors from the root down to the element itself.
std::vector<const Element*> PathFromRoot(const Element* element)
{
    std::vector<const Element*> path;
    for (; element; element = element->Parent().Get())
        path.push_back(element);
    std::ranges::reverse(path);
    return path;
}

/// The element comes after the other in the order of the tree, in which a parent comes before its children.
bool ComesAfter(const Element* element, const Element* other)
{
    const auto path = PathFromRoot(element), otherPath = PathFromRoot(other);
    const auto [at, otherAt] = std::ranges::mismatch(path, otherPath);
    if (at == path.end() || otherAt == otherPath.end())
        return at != path.end();
    // Both lie under the same parent through different children: the later child comes after.
    const Element* parent = at == path.begin() ? nullptr : *(at - 1);
    if (!parent)
        return false;
    for (std::size_t child = 0; child < parent->ChildCount(); ++child) {
        if (parent->ChildAt(child).Get() == *at)
            return false;
        if (parent->ChildAt(child).Get() == *otherAt)
            return true;
    }
    return false;
}

/// What a person reads on a control: the words of its labels, in the order of the tree.
void AddWords(const Element& element, std::string& words)
{
    if (const auto own = element.OwnWords(); !own.empty())
        words.append(words.empty() ? "" : " ").append(own);
    for (std::size_t child = 0; child < element.ChildCount(); ++child)
        AddWords(*element.ChildAt(child), words);
}

bool Overlap(const Rect& one, const Rect& other)
{
    return one.X < other.Right() && other.X < one.Right() && one.Y < other.Bottom() && other.Y < one.Bottom();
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
    // The last shown scope in the order of the tree is the front-most.
    Ref<> last;
    for (const auto& scope : _scopes)
        if (IsOpen(scope) && (!last || ComesAfter(scope.Get(), last.Get())))
            last = scope;
    return last ? last : _panel.Root();
}

void FocusController::NoteScope(const Ref<>& scope)
{
    std::erase_if(_scopes, [this](const Ref<>& known) {
        return !known || known->GetPanel() != &_panel || !known->IsFocusScope();
    });
    if (std::ranges::find(_scopes, scope) == _scopes.end())
        _scopes.push_back(scope);
}

bool FocusController::IsOpen(const Ref<>& scope) const
{
    return scope && scope->GetPanel() == &_panel && scope->IsFocusScope() && scope->IsDisplayed();
}

void FocusController::MoveTo(const Ref<>& element, bool fromKeyboard)
{
    // A popup that takes the focus as it opens still learns who opened it.
    FollowScopes();
    _lostAt.reset();
    Change(element, fromKeyboard);
}

void FocusController::FollowScopes()
{
    for (auto at = _openings.size(); at-- > 0;) {
        if (IsOpen(_openings[at].Scope))
            continue;
        // The focus leaves a popup that is on its way out, though it still shows as it fades.
        if (_focused && IsWithin(_focused.Get(), _openings[at].Scope.Get()))
            Lose();
        _closed = std::move(_openings[at]);
        _openings.erase(_openings.begin() + static_cast<std::ptrdiff_t>(at));
    }
    const auto scope = Scope();
    if (scope == _panel.Root() || std::ranges::find(_openings, scope, &Opening::Scope) != _openings.end())
        return;
    // One popup that replaces another hands back to what opened the first.
    if (_closed)
        _openings.push_back({scope, _closed->Opener});
    else
        _openings.push_back({scope, HolderOf(_focused)});
    _closed.reset();
}

FocusController::Holder FocusController::HolderOf(const Ref<>& control)
{
    if (!control)
        return {};
    Holder holder{control, control->Name(), {}};
    AddWords(*control, holder.Words);
    return holder;
}

Ref<> FocusController::Find(const Holder& holder) const
{
    if (holder.Control && holder.Control->GetPanel() == &_panel)
        return CanFocus(holder.Control) ? holder.Control : nullptr;
    if (holder.Name.empty())
        return nullptr;
    auto named = _panel.Root()->FindAll("#" + holder.Name);
    std::erase_if(named, [this](const Ref<>& element) { return !CanFocus(element); });
    // Of many cards by one name, only the one with the same words: another would be a surprise.
    if (named.size() > 1)
        std::erase_if(named, [&](const Ref<>& element) { return HolderOf(element).Words != holder.Words; });
    return named.size() == 1 ? named.front() : nullptr;
}

void FocusController::GiveBack()
{
    if (!_closed)
        return;
    if (_focused) {
        _closed.reset();
        return;
    }
    // What opened it may still be hidden, as a toolbar that shows again once its search has gone.
    if (const auto opener = Find(_closed->Opener)) {
        _closed.reset();
        _lostAt.reset();
        Change(opener, _keysInUse);
    }
}

void FocusController::Rehome()
{
    if (!_lostAt || _focused)
        return _lostAt.reset();
    const auto waited = Clock::Now() - *_lostAt;
    if (_closed && waited < ReturnWait)
        return;
    for (auto holder = _history.rbegin(); holder != _history.rend(); ++holder)
        if (const auto found = Find(*holder)) {
            _closed.reset();
            _lostAt.reset();
            return Change(found, true);
        }
    if (waited < ReturnWait)
        return;
    if (const auto first = FirstInSight()) {
        _closed.reset();
        _lostAt.reset();
        Change(first, true);
    } else if (waited >= SearchLimit) {
        _lostAt.reset();
    }
}

Ref<> FocusController::FirstInSight() const
{
    const auto all = Scope()->FindAll();
    const auto found =
        std::ranges::find_if(all, [this](const Ref<>& element) { return CanFocus(element) && IsInSight(*element); });
    return found == all.end() ? nullptr : *found;
}

bool FocusController::IsInSight(const Element& element) const
{
    const Rect bounds = element.PanelBounds();
    if (bounds.Width <= 0 || bounds.Height <= 0)
        return false;
    if (const auto size = _panel.Size(); size && !Overlap(bounds, {0, 0, size->x, size->y}))
        return false;
    for (Ref<> at = element.Parent(); at; at = at->Parent())
        if (at->Resolved().Overflow == Overflow::Hidden && !Overlap(bounds, at->PanelBounds()))
            return false;
    return true;
}

void FocusController::Lose()
{
    Change(nullptr, false);
    if (_keysInUse)
        _lostAt = Clock::Now();
}

void FocusController::Change(const Ref<>& element, bool fromKeyboard)
{
    if (fromKeyboard)
        _keysInUse = true;
    if (!_focused)
        _focused = nullptr;
    const Ref<> next = element;
    if (next && fromKeyboard) {
        ScrollIntoView(next);
        _toReveal = next;
    }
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
        std::erase_if(_history, [&](const Holder& holder) { return holder.Control == next; });
        _history.push_back(HolderOf(next));
        if (_history.size() > HistoryLength)
            _history.erase(_history.begin());
        next->Parts().Style.SetState(States::Focus, true);
        next->Parts().Style.SetState(States::FocusVisible, fromKeyboard);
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
    // A control that has been destroyed, with the screen that held it, leaves a handle that is already empty.
    if (_focused.Identity() && !CanFocus(_focused))
        Lose();
    GiveBack();
    Rehome();
}

void FocusController::RevealAfterLayout()
{
    if (const auto revealed = std::exchange(_toReveal, nullptr); revealed && revealed == _focused)
        ScrollIntoView(revealed);
}

} // namespace ViviruZI::Toolkit
