#pragma once

#include "Toolkit/Elements/Element.h"

#include <optional>
#include <set>

namespace ViviruZI::XR {

enum class CursorState { Idle, Hovering, Clicking };

/// Times how long the gaze rests on a clickable element, and clicks it once for each visit.
class GazeDwell {
public:
    static constexpr float HoverTimeToSelect = 2;
    static constexpr float ClickAnimDuration = 0.28f;

    /// Takes this frame's element under the gaze, which may be empty.
    void Track(const Toolkit::Ref<>& leaf);
    /// Moves the state on, and clicks when the time has come.
    void Advance();
    void Reset();

    const Toolkit::Ref<>& Clickable() const { return _clickable; }
    CursorState State() const { return _state; }
    float SecondsInState() const;
    /// From 0 to 1 during a dwell, and 0 without one.
    float Progress() const;

private:
    void NeutraliseChildren(const Toolkit::Ref<>& clickable);
    void Enter(CursorState state);

    Toolkit::Ref<> _clickable;
    std::set<Toolkit::Ref<>> _neutralised;
    /// Empty once this visit has had its click.
    std::optional<float> _hoverStartTime;
    CursorState _state = CursorState::Idle;
    float _stateEnteredAt = 0;
};

} // namespace ViviruZI::XR
