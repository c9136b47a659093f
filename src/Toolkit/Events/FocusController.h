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
    /// To the next or the previous focusable element that is shown, in the order of the tree.
    void Step(bool backwards);
    /// Takes the focus from an element that has been detached, disabled or hidden.
    void DropIfStale();

private:
    /// The scope that holds the keys now, or the root.
    Ref<> Scope() const;

    Panel& _panel;
    Ref<> _focused;
};

} // namespace ViviruZI::Toolkit
