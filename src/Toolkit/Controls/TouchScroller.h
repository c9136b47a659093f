#pragma once

#include "Toolkit/Events/Manipulator.h"

#include <deque>
#include <functional>

namespace ViviruZI::Toolkit {

class ScrollView;

/// Lets a finger drag a scroll view, taking the touch from whatever it pressed, and fling it.
class TouchScroller : public Manipulator {
public:
    TouchScroller(ScrollView& view, std::function<void(float)> moveTo) : _view(view), _moveTo(std::move(moveTo)) {}

    void StopGliding() { _glide.Cancel(); }

private:
    struct Sample {
        std::chrono::milliseconds Time;
        float Position;
    };

    void RegisterCallbacksOnTarget() override;
    void OnPointerDown(PointerDownEvent& event);
    void OnPointerMove(PointerMoveEvent& event);
    void OnPointerUp(const PointerUpEvent& event);
    void Glide(float velocity);
    /// The scrolling axis first.
    Vec2 Oriented(const UiPointerEvent& event) const;

    ScrollView& _view;
    std::function<void(float)> _moveTo;
    int _pointer = NoPointer;
    Vec2 _start{0};
    bool _isDragging = false;
    std::deque<Sample> _recent;
    ScheduledItem _glide;
};

} // namespace ViviruZI::Toolkit
