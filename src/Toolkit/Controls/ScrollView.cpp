/*
 * Scrolls by shifting the content inside a clipping viewport, with a thumb that mirrors the
 * position. Wheel, touch and `SetOffset` all end in `MoveTo`, which clamps the offset, shifts the
 * content, places the thumb and announces the change. A new layout of the viewport or the content
 * runs `MoveTo` again, since the range may have changed.
 */
#include "Toolkit/Controls/ScrollView.h"

#include "Toolkit/Controls/TouchScroller.h"
#include "Toolkit/Controls/ValueChanges.h"
#include "Toolkit/Elements/ElementParts.h"

#include <algorithm>

namespace ViviruZI::Toolkit {
namespace {

constexpr float PixelsPerWheelLine = 20;
constexpr float ShortestThumb = 24;

} // namespace

ScrollView::ScrollView(ScrollAxis axis)
    : _axis(axis),
      _viewport(Make().WithClass("scroll-view__viewport").Unpickable()),
      _content(_viewport->Add().WithClass("scroll-view__content").Unpickable()),
      _thumb(Make().WithClass("scroll-view__thumb").Unpickable()),
      _touch(AddManipulator<TouchScroller>(*this, [this](float offset) { MoveTo(offset); }))
{
    AddClass(axis == ScrollAxis::Vertical ? "scroll-view scroll-view--vertical"
                                          : "scroll-view scroll-view--horizontal");
    // The thumb sits beside the viewport, not in the content, so scrolling does not carry it
    // along.
    InsertOwnChild(0, _viewport);
    InsertOwnChild(1, _thumb);
    _viewport->On<GeometryChangedEvent>([this] { OnLaidOut(); });
    _content->On<GeometryChangedEvent>([this] { OnLaidOut(); });
    On<PointerWheelEvent>([this](PointerWheelEvent& event) { OnWheel(event); });
    PlaceThumb();
}

void ScrollView::SetOffset(float offset)
{
    _touch->StopGliding();
    // Kept unclamped for a layout still to come: before the first one, 300 is clamped to 0 at
    // once, and `OnLaidOut` applies it when the range allows. Cancelling the earlier reset keeps
    // that from wiping this newer wish.
    _wantedOffset = offset;
    _forgetWantedOffset.Cancel();
    _forgetWantedOffset = NextTick([this] { _wantedOffset.reset(); });
    MoveTo(offset);
}

float ScrollView::MaxOffset() const
{
    const Rect& content = _content->Layout();
    const float overflow = Along(content.Position() + content.Size() - _viewport->Layout().Size());
    return overflow > 1 ? overflow : 0;
}

void ScrollView::ScrollTo(const Ref<>& descendant, float margin)
{
    const float start = Along(descendant->LocalTo(_viewport, {0, 0})) - margin;
    const float end = start + Along(descendant->Layout().Size()) + 2 * margin;
    // With a viewport of 400 and no margin, an item from 450 to 500 moves the view by min(450,
    // 100) = 100, one from -30 to 20 by -30, and one already in view by 0. An item longer than the
    // viewport is aligned at its start.
    SetOffset(_offset + std::min(start, std::max(end - Along(_viewport->Layout().Size()), 0.0f)));
}

void ScrollView::SetScrollbarVisible(bool visible)
{
    _showsScrollbar = visible;
    PlaceThumb();
}

HandlerId ScrollView::OnScroll(std::function<void(float)> handler)
{
    return OnChange<float>(*this, std::move(handler));
}

void ScrollView::MoveTo(float offset)
{
    const float before = std::exchange(_offset, offset > 0 ? std::min(offset, MaxOffset()) : 0);
    _content->Parts().SetShift(_axis == ScrollAxis::Vertical ? Vec2(0, -_offset) : Vec2(-_offset, 0));
    PlaceThumb();
    // Comes last, so that handlers find the offset, the shift and the thumb in agreement.
    AnnounceChange(*this, before, _offset);
}

void ScrollView::OnLaidOut()
{
    // A view that is not displayed has no size, and keeps its place for when it is back.
    if (Along(_viewport->Layout().Size()) > 0)
        MoveTo(_wantedOffset.value_or(_offset));
}

void ScrollView::OnWheel(PointerWheelEvent& event)
{
    if (MaxOffset() <= 0)
        return;
    // A view with nothing to scroll has let the event pass by now; one that can scroll keeps it,
    // even at its end.
    event.StopPropagation();
    _touch->StopGliding();
    // A horizontal view falls back to the vertical delta, so a plain wheel scrolls it too.
    const float lines = Along(event.Delta) != 0 ? Along(event.Delta) : event.Delta.y;
    MoveTo(_offset + lines * PixelsPerWheelLine);
}

void ScrollView::PlaceThumb()
{
    const float range = MaxOffset(), room = Along(_viewport->Layout().Size());
    _thumb->SetDisplayed(_showsScrollbar && range > 0);
    if (!_showsScrollbar || range <= 0)
        return;
    // The thumb's share of the room is the visible share of the content: a room of 400 and a range
    // of 600 give 400 * 400 / 1000 = 160. At offset 300 it then starts (400 - 160) * 300 / 600 =
    // 120 into the viewport. The return above keeps a range of 0 out of that division.
    const float length = std::min(std::max(room * room / (room + range), ShortestThumb), room);
    const float start = Along(_viewport->Layout().Position()) + (room - length) * _offset / range;
    const bool isVertical = _axis == ScrollAxis::Vertical;
    isVertical ? _thumb->Style().SetHeight(length) : _thumb->Style().SetWidth(length);
    _thumb->Parts().SetShift(isVertical ? Vec2(0, start) : Vec2(start, 0));
}

} // namespace ViviruZI::Toolkit
