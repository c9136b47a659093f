/*
 * Carries a popup from `Show` through at most one answer to its exit. `Show` hands ownership to
 * the overlay and starts the entrance. An answer goes through `Close`, which reports it and calls
 * `Remove`; `Remove` alone dismisses without an answer. `_state` only moves forward, from Open to
 * Leaving with or without Answered between, and that keeps clicks, late steps and second answers
 * from taking effect.
 */
#include "UI/Popups/Popup.h"

#include "UI/Utils/RichTextHelper.h"

namespace ViviruZI::UI {

namespace {

constexpr auto EntryDelay = 50ms;
constexpr auto ExitDuration = 300ms;

} // namespace

Popup::Popup(std::string block, Action onDismiss)
    : _block(std::move(block)),
      _onDismiss(std::move(onDismiss)),
      _overlay(Make().WithClass("popup-overlay")),
      _container(AddPart(_overlay, "container").WithClass("popup-sheet"))
{
    // The keys stay in the popup while it is open: the controls behind it are out of reach.
    _overlay->SetFocusScope(true);
    // Caught on the way down, before the controls see it, because they are still on screen while
    // the sheet leaves.
    const auto swallowOnceAnswered = [this](Toolkit::UiEvent& event) {
        if (!IsOpen())
            event.StopPropagation();
    };
    _overlay->On<ClickEvent>(swallowOnceAnswered, Toolkit::Phase::TrickleDown);
    _overlay->On<Toolkit::SubmitEvent>(swallowOnceAnswered, Toolkit::Phase::TrickleDown);
}

Popup::~Popup()
{
    if (_overlay)
        _overlay->Destroy();
}

void Popup::Show(const Ref<>& parent, float safeAreaBottom)
{
    if (safeAreaBottom > 0)
        AddSpacer(_container, safeAreaBottom);
    // The overlay now shares ownership of the popup, which must already be held by a shared
    // pointer or `shared_from_this` throws.
    _overlay->UserData = shared_from_this();
    parent->Add(_overlay);
    if (_firstFocus)
        _firstFocus->Focus();

    Later(EntryDelay, [this] {
        SetEntered(true);
        OnEntered();
    });
}

void Popup::Remove()
{
    if (std::exchange(_state, State::Leaving) == State::Leaving)
        return;

    // `_onDismiss` may take the overlay away and with it the last owner; `self` keeps the members
    // valid to the end.
    const auto self = shared_from_this();
    Notify(_onDismiss);
    // On a headset, dismissing releases the host and takes the overlay with it.
    if (!_overlay)
        return;
    // The keys go back to what opened it while it fades.
    _overlay->SetFocusScope(false);
    SetEntered(false);
    _overlay->After(ExitDuration, [overlay = _overlay] { overlay->Destroy(); });
}

void Popup::SetEntered(bool entered)
{
    _overlay->SetClass("popup-overlay--visible", entered);
    _container->SetClass(_block + "__container--visible", entered);
}

void Popup::Close(const Action& report)
{
    if (!IsOpen())
        return;

    const auto self = shared_from_this();
    // Set before the report, so that a handler which answers again from within it is ignored.
    _state = State::Answered;
    Notify(report);
    Remove();
}

Action Popup::Closing(Action report)
{
    return [this, report = std::move(report)] { Close(report); };
}

void Popup::OnOverlayTap(Action action)
{
    // Escape, as the back button, does what a tap beside the sheet does.
    _overlay->SetCancelControl(true);
    // Clicks inside the sheet bubble up here as well, but their target is a child.
    _overlay->On<ClickEvent>([action = std::move(action)](const ClickEvent& event) {
        if (event.Target == event.CurrentTarget)
            action();
    });
}

void Popup::Later(std::chrono::milliseconds delay, Action step)
{
    // Tested when the delay ends, so a step set before the answer is dropped after it.
    _overlay->After(delay, [this, step = std::move(step)] {
        if (IsOpen())
            step();
    });
}

void Popup::AddHeader(const Ref<>& parent, const char* part, std::string title, const std::string& button,
                      std::string buttonText, Action onButton) const
{
    const Ref<> header = AddPart(parent, part).WithClass("popup-header");
    AddPart<Label>(header, "title", std::move(title)).WithClass("popup-header__title");
    // For block "filter-popup" and button "done" the classes are "filter-popup__done-btn" and
    // "filter-popup__done-label".
    const auto action = AddPart<Button>(header, (button + "-btn").c_str(), "", std::move(onButton));
    AddPart<Label>(action.WithClass("popup-header__button"), (button + "-label").c_str(), std::move(buttonText));
}

Ref<Label> Popup::AddParagraph(const Ref<>& parent, const char* part, const std::string& text) const
{
    return text.empty() ? nullptr : AddPart<Label>(parent, part, RichTextHelper::Paragraph(text));
}

void Popup::AddSpacer(const Ref<>& parent, float height)
{
    parent->Add()->Style().SetHeight(height).SetFlexShrink(0);
}

} // namespace ViviruZI::UI
