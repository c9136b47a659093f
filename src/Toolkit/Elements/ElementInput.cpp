// The members of Element that concern events, pointers and focus.

#include "Toolkit/Elements/ElementParts.h"
#include "Toolkit/Events/Clickable.h"
#include "Toolkit/Events/FocusController.h"
#include "Toolkit/Events/PointerTracker.h"
#include "Toolkit/Panels/Panel.h"

#include <algorithm>

namespace ViviruZI::Toolkit {

Vec2 UiPointerEvent::LocalPosition() const
{
    return CurrentTarget->PanelToLocal(Position);
}

HandlerId Element::AddHandler(const std::type_info& type, Phase phase, std::function<void(UiEvent&)> handler)
{
    _parts->Handlers.Add(++_parts->LastHandlerId, type, phase, std::move(handler));
    return _parts->LastHandlerId;
}

Subscription Element::SubscriptionFor(HandlerId id)
{
    return Subscription([self = Ref<>(this), id] {
        if (self)
            self->Off(id);
    });
}

void Element::Off(HandlerId id)
{
    _parts->Handlers.Remove(id);
    if (_parts->Meshes.RemoveDrawing(id))
        Repaint();
}

void Element::Send(UiEvent& event)
{
    // The path is fixed first, as handlers may move or destroy what lies on it.
    std::vector<Ref<>> path;
    for (Element* element = this; element; element = event.Propagates() ? element->_parent : nullptr)
        if (!event.IsInput() || element->IsEnabled())
            path.emplace_back(element);

    event.Target = this;
    const auto visit = [&](const Ref<>& element, Phase phase) {
        if (!element || event.IsStopped)
            return;
        event.CurrentTarget = element;
        element->_parts->Handlers.Invoke(event, phase);
    };
    std::for_each(path.rbegin(), path.rend(), [&](const Ref<>& element) { visit(element, Phase::TrickleDown); });
    for (const auto& element : path)
        visit(element, Phase::Bubble);
}

void Element::AttachManipulator(const std::shared_ptr<Manipulator>& manipulator)
{
    _parts->Manipulators.push_back(manipulator);
    manipulator->_target = this;
    manipulator->RegisterCallbacksOnTarget();
}

bool Element::IsClickable() const
{
    return std::ranges::any_of(_parts->Manipulators, [](const auto& manipulator) {
        return !manipulator->_handlers.empty() && dynamic_cast<const Clickable*>(manipulator.get());
    });
}

void Element::SetPickable(bool pickable)
{
    _isPickable = pickable;
}

void Element::SetFocusable(bool focusable)
{
    _isFocusable = focusable;
    if (!focusable)
        Blur();
}

void Element::SetFocusScope(bool scope)
{
    _isFocusScope = scope;
    if (scope && _panel)
        _panel->GetFocus().NoteScope(this);
}

void Element::SetKeyList(bool list)
{
    _isKeyList = list;
    SetClass("key-list", list);
}

void Element::Focus()
{
    if (_panel && _panel->GetFocus().CanFocus(this))
        _panel->GetFocus().MoveTo(this, _panel->GetFocus().AreKeysInUse());
}

void Element::Blur()
{
    if (HasFocus())
        _panel->GetFocus().MoveTo(nullptr);
}

bool Element::HasFocus() const
{
    return _panel && _panel->Focused().Get() == this;
}

void Element::CapturePointer(int pointerId)
{
    if (_panel)
        _panel->Pointers().SetCaptor(pointerId, this);
}

void Element::ReleasePointer(int pointerId)
{
    if (HasPointerCapture(pointerId))
        _panel->Pointers().SetCaptor(pointerId, nullptr);
}

bool Element::HasPointerCapture(int pointerId) const
{
    return _panel && _panel->Pointers().CaptorOf(pointerId).Get() == this;
}

} // namespace ViviruZI::Toolkit
