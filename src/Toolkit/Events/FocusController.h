#pragma once

#include "Toolkit/Elements/Element.h"

namespace ViviruZI::Toolkit {

/// Which element of a panel gets the keys.
class FocusController {
public:
    explicit FocusController(Panel& panel) : _panel(panel) {}

    const Ref<>& Focused() const { return _focused; }
    bool CanFocus(const Ref<>& element) const;

    /// An empty handle clears the focus. A focus moved from the keyboard is drawn; one that follows a press is not.
    void MoveTo(const Ref<>& element, bool fromKeyboard = false);
    /// Focuses the nearest focusable element at or above `element`, or nothing.
    void MoveNear(const Ref<>& element);
    /// To the next or the previous focusable element that is shown, in the order of the tree. Unless it `wraps`, it
    /// stays where it is at the end of the tree and says so with false.
    bool Step(bool backwards, bool wraps = true);
    /// A popup or a sheet holds the keys.
    bool IsScoped() const;
    /// Takes the focus from an element that has been detached, disabled or hidden.
    void DropIfStale();
    /// Something in the scope that holds the keys can take the focus.
    bool HasStops() const;
    /// The last cancel control that is shown and enabled in the scope that holds the keys, or nothing.
    Ref<> CancelControl() const;

private:
    /// The scope that holds the keys now, or the root.
    Ref<> Scope() const;

    Panel& _panel;
    Ref<> _focused;
};

} // namespace ViviruZI::Toolkit
