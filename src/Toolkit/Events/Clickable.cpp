#include "Toolkit/Events/Clickable.h"

#include "Toolkit/Events/PointerTracker.h"
#include "Toolkit/Panels/Panel.h"

namespace ViviruZI::Toolkit {

Clickable::Clickable(std::function<void()> action)
{
    AddAction(std::move(action));
}

void Clickable::AddAction(std::function<void()> action)
{
    if (action)
        _actions.push_back(std::move(action));
}

void Clickable::RegisterCallbacksOnTarget()
{
    // What a press fires, Tab reaches and Enter fires too.
    Target()->SetFocusable(true);
    Handle<PointerDownEvent>([this](const PointerDownEvent& event) { OnPointerDown(event); });
    Handle<SubmitEvent>([this](SubmitEvent& event) { OnSubmit(event); });
    Handle<ClickEvent>([this](ClickEvent& event) { OnClick(event); });
}

void Clickable::OnPointerDown(const PointerDownEvent& event)
{
    Panel* panel = Target()->GetPanel();
    if (panel && !panel->Pointers().CaptorOf(event.PointerId))
        Target()->CapturePointer(event.PointerId);
}

void Clickable::OnSubmit(SubmitEvent& event)
{
    event.StopPropagation();
    if (!event.Target || !event.Target->IsEnabled())
        return;
    _expectsClick = true;
    Target()->NextTick([this] { _expectsClick = false; });
    Fire();
}

void Clickable::OnClick(ClickEvent& event)
{
    const bool wasSubmitted = std::exchange(_expectsClick, false) && event.PointerId == NoPointer;
    if (std::exchange(event.IsClaimed, true) || wasSubmitted)
        return;
    if (event.Target && event.Target->IsEnabled())
        Fire();
}

void Clickable::Fire()
{
    for (const auto actions = _actions; const auto& action : actions)
        if (Target())
            action();
}

} // namespace ViviruZI::Toolkit
