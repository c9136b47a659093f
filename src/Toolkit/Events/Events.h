#pragma once

#include "Engine/Input/InputEvents.h"
#include "Toolkit/Elements/Ref.h"
#include "Toolkit/Geometry.h"

#include <chrono>
#include <string>

namespace ViviruZI::Toolkit {

/// When a handler runs: on the way down from the root to the target, or on the way back up. At the target both run.
enum class Phase { TrickleDown, Bubble };

struct UiEvent {
    virtual ~UiEvent() = default;

    /// False for events that only their target sees.
    virtual bool Propagates() const { return true; }
    /// True for input, which disabled elements do not get.
    virtual bool IsInput() const { return false; }

    /// The remaining handlers of the current element still run.
    void StopPropagation() { IsStopped = true; }

    Ref<> Target;
    Ref<> CurrentTarget;
    bool IsStopped = false;
};

struct TargetOnlyEvent : UiEvent {
    bool Propagates() const override { return false; }
};

struct KeyModifiers {
    bool Shift = false;
    bool Control = false;
};

struct UiInputEvent : UiEvent {
    bool IsInput() const override { return true; }

    KeyModifiers Modifiers;
};

enum class PointerKind { Touch, Mouse, Ray };

/// The id of a click that no pointer made.
inline constexpr int NoPointer = -1;

struct UiPointerEvent : UiInputEvent {
    /// The position in the coordinates of the element whose handler runs.
    Vec2 LocalPosition() const;

    int PointerId = NoPointer;
    PointerKind Kind = PointerKind::Touch;
    /// In panel coordinates.
    Vec2 Position{};
    bool IsPressed = false;
    /// Since an arbitrary start.
    std::chrono::milliseconds Timestamp{};
};

struct PointerDownEvent : UiPointerEvent {};
struct PointerMoveEvent : UiPointerEvent {};
struct PointerUpEvent : UiPointerEvent {};
/// The press ended without a release: the touch was cancelled or the ray was switched off.
struct PointerCancelEvent : UiPointerEvent {};

/// The pointer came over the element or one of its descendants.
struct PointerEnterEvent : UiPointerEvent {
    bool Propagates() const override { return false; }
};

/// Disabled elements get it too, so that a hover look never sticks.
struct PointerLeaveEvent : UiPointerEvent {
    bool Propagates() const override { return false; }
    bool IsInput() const override { return false; }
};

struct PointerCaptureLostEvent : TargetOnlyEvent {
    int PointerId = NoPointer;
};

/// A press and its release; the target is the deepest element that holds both.
struct ClickEvent : UiPointerEvent {
    /// Set by the first `Clickable` on the way up, so that an enclosing one stays quiet.
    bool IsClaimed = false;
};

/// A selection without a pointer: the Enter key or a gaze dwell.
struct SubmitEvent : UiInputEvent {};

struct PointerWheelEvent : UiPointerEvent {
    /// In lines, three to a notch; positive y scrolls down.
    Vec2 Delta{};
};

struct KeyDownEvent : UiInputEvent {
    Engine::Key Key = Engine::Key::Unknown;
};

struct TextInputEvent : UiInputEvent {
    std::string Text;
};

struct FocusInEvent : UiEvent {};
struct FocusOutEvent : UiEvent {};

/// The element's `Layout()` changed, or it was laid out for the first time in its panel. Handlers may change styles:
/// layout repeats until it is stable.
struct GeometryChangedEvent : TargetOnlyEvent {
    Rect Old;
    Rect New;
};

/// A click on text inside a link tag.
struct LinkClickEvent : UiInputEvent {
    std::string Link;
};

/// The value of a control changed.
template <class T>
struct ChangeEvent : TargetOnlyEvent {
    explicit ChangeEvent(T value) : Value(std::move(value)) {}

    T Value;
};

} // namespace ViviruZI::Toolkit
