/*
 * Keeps the UI tree and everything that mirrors it in step: parent and child pointers, layout
 * nodes, stale styles and the panel. Insertion goes through the content element to InsertOwnChild;
 * Detach and Destroy both unlink first and then clear the panel for the whole subtree. Links
 * between elements are plain pointers, so ElementStore is told of each element that is orphaned or
 * destroyed. Scheduled work follows its element from panel to panel, and selector searches walk
 * the same links.
 */
#include "Toolkit/Elements/Element.h"

#include "Toolkit/Elements/ElementParts.h"
#include "Toolkit/Elements/ElementStore.h"
#include "Toolkit/Elements/Scheduler.h"
#include "Toolkit/Events/FocusController.h"
#include "Toolkit/Panels/Panel.h"
#include "Toolkit/Style/Selector.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace ViviruZI::Toolkit {

Element::Element()
    : _life(std::make_shared<ElementLife>(ElementLife{this})), _parts(std::make_unique<ElementParts>(*this))
{
}

Element::~Element()
{
    // Still alive only when the constructor of a derived class has thrown.
    if (!std::exchange(_life->IsDestroyed, true))
        while (!_children.empty())
            _children.back()->Detach();
    // The shared record can outlive the element, so it must not keep a dangling address.
    _life->Target = nullptr;
}

std::vector<Ref<>> Element::Children() const
{
    return {_children.begin(), _children.end()};
}

bool Element::Contains(const Ref<>& other) const
{
    for (const Element* element = other.Get(); element; element = element->_parent)
        if (element == this)
            return true;
    return false;
}

void Element::Insert(std::size_t index, const Ref<>& child)
{
    Content()->InsertOwnChild(index, child);
}

void Element::InsertOwnChild(std::size_t index, const Ref<>& child)
{
    Element& added = *child;
    if (_life->IsDestroyed || !child)
        return;
    if (!ElementStore::Holds(added))
        throw std::logic_error("A UI element must be created with Make or Add");
    // Contains is also true for the element itself, so adding it to itself is refused here too.
    if (added.Contains(this) || (added._panel && !added._parent))
        throw std::logic_error("A UI element cannot hold its own ancestor or the root of a panel");

    // Must be read before Unlink clears the parent.
    const bool staysHere = added._parent == this;
    added.Unlink();
    // Clamped only after unlinking, which may have shortened this very list: moving A to index 3
    // in A, B, C leaves B, C and an index of 2.
    index = std::min(index, _children.size());
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(index), &added);
    added._parent = this;
    // The layout nodes keep the same order as _children, so both take the same index.
    _parts->Node.InsertChild(added._parts->Node, index);
    // Under a new parent other rules may match anywhere in the subtree; a move among siblings asks
    // for less.
    added._parts->Style.Invalidate(staysHere ? Staleness::Values : Staleness::SubtreeRules);
    added.SetPanel(_panel);
    added._parts->InvalidatePicture();
}

void Element::Unlink()
{
    if (!_parent)
        return;
    _parts->InvalidatePicture();
    std::erase(_parent->_children, this);
    _parent->_parts->Node.RemoveChild(_parts->Node);
    _parent = nullptr;
}

void Element::Detach()
{
    if (!_parent)
        return;
    Unlink();
    SetPanel(nullptr);
    _parts->Style.Invalidate(Staleness::SubtreeRules);
    ElementStore::NoteOrphan(*this);
}

void Element::Clear()
{
    // Walks the snapshot from Children, because each Detach removes an entry from the real list.
    for (const auto& child : Content()->Children())
        child->Detach();
}

void Element::BringToFront()
{
    // An element already in front is left alone, which spares the restyling and repainting of a
    // reinsertion.
    if (_parent && _parent->_children.back() != this)
        _parent->InsertOwnChild(_parent->_children.size(), this);
}

void Element::SendToBack()
{
    if (_parent && _parent->_children.front() != this)
        _parent->InsertOwnChild(0, this);
}

void Element::Destroy()
{
    if (_life->IsDestroyed)
        return;
    Unlink();
    SetPanel(nullptr);
    _parts->Style.Invalidate(Staleness::Rules);
    ElementStore::NoteDestroyed(*this);
    // Set before the children go, so that from here on nothing can be inserted into this element
    // and a repeated Destroy returns at once.
    _life->IsDestroyed = true;
    for (const auto& work : _parts->Scheduled)
        work->IsOver = true;
    // Either call unlinks the child from this list, which is what ends the loop.
    while (!_children.empty()) {
        Element& child = *_children.back();
        child._life->IsOwned ? child.Detach() : child.Destroy();
    }
}

void Element::SetPanel(Panel* panel)
{
    // A subtree shares one panel, so a move within it needs no walk through the descendants.
    if (_panel == panel)
        return;
    // Work leaves the old scheduler before it joins the new one. Without a new panel it stays
    // suspended until the element is attached again.
    for (const auto& work : _parts->Scheduled) {
        if (work->Runner)
            work->Runner->Suspend(*work);
        if (panel)
            panel->GetScheduler().Resume(work);
    }
    _panel = panel;
    if (_isFocusScope && panel)
        panel->GetFocus().NoteScope(this);
    _parts->Style.OnPanelChanged();
    _parts->Node.OnPanelChanged();
    for (Element* child : _children)
        child->SetPanel(panel);
}

ScheduledItem Element::After(std::chrono::milliseconds delay, std::function<void()> action)
{
    // The comma runs the action and then yields false, which ends the work after one run.
    return Schedule(delay, {}, [action = std::move(action)] { return action(), false; });
}

ScheduledItem Element::Schedule(std::chrono::milliseconds delay, std::chrono::milliseconds interval,
                                std::function<bool()> action)
{
    auto work = std::make_shared<ScheduledWork>(ScheduledWork{
        .Action = std::move(action), .Interval = interval, .Remaining = delay, .IsOver = _life->IsDestroyed});
    // Finished actions go last, because what they have captured may reach back into this element.
    const auto before = std::exchange(_parts->Scheduled, {});
    std::ranges::copy_if(before, std::back_inserter(_parts->Scheduled), [](const auto& old) { return !old->IsOver; });
    _parts->Scheduled.push_back(work);
    // Work of a detached element only waits in the list; SetPanel hands it to a scheduler later.
    if (_panel)
        _panel->GetScheduler().Resume(work);
    return ScheduledItem(work);
}

std::vector<Element*> Element::Query(std::string_view selectorText, bool (*accepts)(const Element&), std::size_t limit)
{
    const SelectorList selector(selectorText);
    std::vector<Element*> matches;
    std::vector<Element*> pending{this};
    while (!pending.empty() && matches.size() < limit) {
        Element* element = pending.back();
        pending.pop_back();
        if (selector.Matches(*element, this) && accepts(*element))
            matches.push_back(element);
        // Children are pushed last to first, so the first is popped next and matches come in tree
        // order: A with children B and C yields A, B, C. A limit of 1 therefore finds the topmost,
        // earliest match.
        pending.insert(pending.end(), element->_children.rbegin(), element->_children.rend());
    }
    return matches;
}

Ref<> Element::Closest(std::string_view selectorText)
{
    const SelectorList selector(selectorText);
    Element* element = this;
    // Starts at the element itself and ends with null once it passes the root.
    while (element && !selector.Matches(*element, nullptr))
        element = element->_parent;
    return element;
}

void Element::ThrowMissing(std::string_view selector) const
{
    throw std::logic_error(
        fmt::format("No element of the expected type matches '{}' in {} '{}'", selector, TypeName(), _name));
}

} // namespace ViviruZI::Toolkit
