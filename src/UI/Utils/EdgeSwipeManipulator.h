#pragma once

#include "UI/ViewTypes.h"

#include <optional>

namespace ViviruZI::UI {

/// Turns a swipe to the right from its element's left edge into "back". It neither captures nor stops any event.
class EdgeSwipeManipulator : public Toolkit::Manipulator {
public:
    explicit EdgeSwipeManipulator(Action onSwipeBack) : _onSwipeBack(std::move(onSwipeBack)) {}

private:
    void RegisterCallbacksOnTarget() override;
    void OnPointerDown(const Toolkit::UiPointerEvent& event);
    void OnPointerMove(const Toolkit::UiPointerEvent& event);
    void StopTracking(int pointerId);

    Action _onSwipeBack;
    std::optional<int> _pointerId;
    Vec2 _start{};
};

} // namespace ViviruZI::UI
