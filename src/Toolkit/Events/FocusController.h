#pragma once

#include "Core/Time/Clock.h"
#include "Toolkit/Elements/Element.h"

#include <optional>

namespace ViviruZI::Toolkit {

/// Which element of a panel gets the keys.
///
/// While the keys are in use, the focus does not stay on nothing when its control goes, as when its screen or sheet
/// closes or is built again in another language: it goes back to the control that opened what closed, or else to the
/// latest control that had it and can take it again, or else to the first control in sight.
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
    /// Notes the scopes that opened, takes the focus from an element that has been detached, disabled or hidden, and
    /// finds the focus a new control when its own has gone.
    void DropIfStale();
    /// Once the frame is laid out, brings the control that the keys reached into sight: one that was focused before
    /// its screen had a layout, as a screen that has just been built, is only now where it will be seen.
    void RevealAfterLayout();
    /// Something in the scope that holds the keys can take the focus.
    bool HasStops() const;
    /// The last cancel control that is shown and enabled in the scope that holds the keys, or nothing.
    Ref<> CancelControl() const;
    /// An element that is a focus scope has come into the panel. The panel keeps track of its scopes as they come, so
    /// that a frame need not look through the whole tree for them.
    void NoteScope(const Ref<>& scope);

private:
    /// A control that had the focus. A screen that rebuilds its controls has a new one by the same name, and of many
    /// by one name, such as the cards of a list, the one with the same words.
    struct Holder {
        Ref<> Control;
        std::string Name;
        std::string Words;
    };
    /// A scope that holds the keys, and what had the focus when it opened.
    struct Opening {
        Ref<> Scope;
        Holder Opener;
    };

    /// The scope that holds the keys now, or the root.
    Ref<> Scope() const;
    bool IsOpen(const Ref<>& scope) const;
    void FollowScopes();
    void GiveBack();
    void Rehome();
    static Holder HolderOf(const Ref<>& control);
    /// The control itself while it can take the focus, or else the one control of its name that can.
    Ref<> Find(const Holder& holder) const;
    Ref<> FirstInSight() const;
    bool IsInSight(const Element& element) const;
    /// The focus leaves a control that has gone.
    void Lose();
    void Change(const Ref<>& element, bool fromKeyboard);

    Panel& _panel;
    /// Every focus scope that has come into the panel, some of them since gone or moved to another.
    std::vector<Ref<>> _scopes;
    Ref<> _focused;
    bool _keysInUse = false;
    /// The scopes that are open, the earliest first.
    std::vector<Opening> _openings;
    /// Of a scope that has closed, until its opener takes the focus back or something else takes it.
    std::optional<Opening> _closed;
    /// The latest controls to have had the focus, the latest last.
    std::vector<Holder> _history;
    /// When the keys' control went, while a new one is looked for.
    std::optional<TimePoint> _lostAt;
    /// Focused by the keys in this frame, to be brought into sight once it is laid out.
    Ref<> _toReveal;
};

} // namespace ViviruZI::Toolkit
