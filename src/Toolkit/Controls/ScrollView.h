#pragma once

#include "Toolkit/Elements/Element.h"

#include <functional>
#include <optional>

namespace ViviruZI::Toolkit {

enum class ScrollAxis { Vertical, Horizontal };

/// Scrolls what is added to it along one axis, by wheel and by touch with inertia, and stops hard at both ends.
/// Rays do not drag it; headset screens add a manipulator for that.
class ScrollView : public Element {
public:
    explicit ScrollView(ScrollAxis axis = ScrollAxis::Vertical);

    std::string_view TypeName() const override { return "ScrollView"; }

    /// The element that moves and holds the children (class "scroll-view__content").
    Ref<> Content() override { return _content; }
    /// The element that clips (class "scroll-view__viewport").
    Ref<> Viewport() const { return _viewport; }

    ScrollAxis Axis() const { return _axis; }
    float Offset() const { return _offset; }
    /// Clamped to the range, and again to the new range when the content is about to be laid out. Ends any inertia.
    void SetOffset(float offset);
    /// 0 when the content fits or overflows by no more than a pixel.
    float MaxOffset() const;
    /// Scrolls as little as it takes to show a descendant, and `margin` around it.
    void ScrollTo(const Ref<>& descendant, float margin = 0);
    /// With the focus ring around it, which reaches five pixels out.
    void BringIntoView(const Ref<>& descendant) override { ScrollTo(descendant, 6); }

    /// The thin position indicator, shown by default when there is something to scroll.
    void SetScrollbarVisible(bool visible);

    /// Calls `handler` with the new offset after every change.
    HandlerId OnScroll(std::function<void(float)> handler);

private:
    float Along(Vec2 point) const { return _axis == ScrollAxis::Vertical ? point.y : point.x; }
    void MoveTo(float offset);
    void OnLaidOut();
    void OnWheel(PointerWheelEvent& event);
    void PlaceThumb();

    ScrollAxis _axis;
    Ref<> _viewport;
    Ref<> _content;
    Ref<> _thumb;
    std::shared_ptr<class TouchScroller> _touch;
    float _offset = 0;
    std::optional<float> _wantedOffset;
    ScheduledItem _forgetWantedOffset;
    bool _showsScrollbar = true;
};

} // namespace ViviruZI::Toolkit
