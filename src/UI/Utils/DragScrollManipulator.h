#pragma once

#include "UI/ViewTypes.h"

#include <chrono>

namespace ViviruZI::UI {

/// Lets a controller's ray scroll a vertical scroll view by dragging, with inertia. Plain clicks still reach the
/// buttons inside. Add it with `scrollView->AddManipulator<DragScrollManipulator>()`.
class DragScrollManipulator : public Toolkit::Manipulator {
public:
    ~DragScrollManipulator() override;

    /// Whoever switches it keeps its own state, so nothing asks it.
    bool IsEnabled() const { return _isEnabled; }
    void SetEnabled(bool enabled) { _isEnabled = enabled; }

private:
    enum class State { Idle, Tracking, Dragging };

    void RegisterCallbacksOnTarget() override;
    void OnPointerDown(const Toolkit::UiPointerEvent& event);
    void OnPointerMove(Toolkit::UiPointerEvent& event);
    void OnPointerUp(Toolkit::UiPointerEvent& event);
    bool IsFollowing(int pointerId) const;
    bool Coast();

    Ref<ScrollView> _scrollView;
    bool _isEnabled = true;
    State _state = State::Idle;
    int _pointerId = Toolkit::NoPointer;
    Vec2 _startPointer{};
    float _startScroll = 0;
    Vec2 _lastPointer{};
    std::chrono::milliseconds _lastTime{};
    Vec2 _velocity{};
    ScheduledItem _inertia;
};

} // namespace ViviruZI::UI
