#pragma once

#include "Toolkit/Elements/Element.h"

#include <optional>

namespace ViviruZI::Toolkit {

/// Which element of a panel gets the keys.
class FocusController {
public:
    explicit FocusController(Panel& panel) : _panel(panel) {}

    const Ref<>& Focused() const { return _focused; }
    bool CanFocus(const Ref<>& element) const;
    /// The last focus was moved by the keys, so a focus that the program moves is drawn too.
    bool AreKeysInUse() const { return _keysInUse; }

    /// An empty handle clears the focus. A focus moved from the keyboard is drawn; one that follows a press is not.
    void MoveTo(const Ref<>& element, bool fromKeyboard = false);
    /// Focuses the nearest focusable element at or above `element`, or nothing.
    void MoveNear(const Ref<>& element);
    /// To the next or the previous focusable element that is shown, in the order of the tree. Unless it `wraps`, it
    /// stays where it is at the end of the tree and says so with false.
    bool Step(bool backwards, bool wraps = true);
    /// Within the key list that holds the focus, to the neighbouring entry; nothing at either end.
    bool StepInList(bool backwards);
    /// A popup or a sheet holds the keys.
    bool IsScoped() const;
    /// Notes the scopes that opened, hands the focus back to the control that opened one that has closed, and takes
    /// it from an element that has been detached, disabled or hidden.
    void DropIfStale();
    /// Something in the scope that holds the keys can take the focus.
    bool HasStops() const;
    /// The last cancel control that is shown and enabled in the scope that holds the keys, or nothing.
    Ref<> CancelControl() const;

private:
    /// A scope that holds the keys, and what had the focus when it opened.
    struct Opening {
        Ref<> Scope;
        Ref<> Opener;
        /// A screen that rebuilds its controls has a new one by the same name, if no other has it.
        std::string OpenerName;
    };

    /// The scope that holds the keys now, or the root.
    Ref<> Scope() const;
    bool IsOpen(const Ref<>& scope) const;
    void FollowScopes();
    void GiveBack();
    void Change(const Ref<>& element, bool fromKeyboard);

    Panel& _panel;
    Ref<> _focused;
    bool _keysInUse = false;
    /// The scopes that are open, the earliest first.
    std::vector<Opening> _openings;
    /// Of a scope that has closed, until its opener takes the focus back or something else takes it.
    std::optional<Opening> _closed;
};

} // namespace ViviruZI::Toolkit
