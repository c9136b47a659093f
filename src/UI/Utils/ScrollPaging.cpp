/*
 * Works out where one page step should land and eases the scroll view there. `ScrollByPage`
 * collects the rows' spans, `SnapScrollTarget` finds the row cut off in the direction of travel,
 * and `AnimateScrollTo` runs the tween. The rows must be ordered from top to bottom, because the
 * searches are binary.
 */
#include "UI/Utils/ScrollPaging.h"

#include "UI/Utils/Tween.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace ViviruZI::UI::ScrollPaging {

namespace {

/// What stays in view of a tall row lets the reader find the line again.
constexpr float TallRowStep = 0.8f;

float TargetBelow(std::span<const RowSpan> rows, float offset, float viewportHeight, float maxScroll)
{
    // The extra pixel lets a row that overhangs by a rounding error count as whole. With rows 100
    // tall, a viewport of 250 and offset 0, the row at 200 is the first one cut, so the step ends
    // at 200.
    const auto cut = std::ranges::partition_point(
        rows, [&](const RowSpan& row) { return row.Bottom() <= offset + viewportHeight + 1; });
    if (cut == rows.end())
        return maxScroll;
    // In a row 500 tall from 0, a viewport of 200 at offset 100 moves on to 260; the row's own top
    // would lead backwards.
    return cut->Height > viewportHeight ? std::max(cut->Top, offset + viewportHeight * TallRowStep) : cut->Top;
}

float TargetAbove(std::span<const RowSpan> rows, float offset, float viewportHeight)
{
    const auto whole = std::ranges::partition_point(rows, [&](const RowSpan& row) { return row.Top < offset - 1; });
    if (whole == rows.begin())
        return 0;
    const RowSpan& cut = *std::prev(whole);
    // Puts the cut row's bottom on the viewport's bottom: a row from 400 to 500 in a viewport of
    // 250 gives 250.
    const float flush = cut.Bottom() - viewportHeight;
    return cut.Height > viewportHeight ? std::min(flush, offset - viewportHeight * TallRowStep) : flush;
}

} // namespace

float SnapScrollTarget(std::span<const RowSpan> rows, float offset, float viewportHeight, float maxScroll,
                       float direction)
{
    const float target = direction > 0 ? TargetBelow(rows, offset, viewportHeight, maxScroll)
                                       : TargetAbove(rows, offset, viewportHeight);
    // Near the top a flush target can be negative, and a last row's top can lie beyond the end.
    return std::clamp(target, 0.0f, maxScroll);
}

void AnimateScrollTo(const Ref<ScrollView>& scrollView, float target, Duration duration)
{
    static std::map<Ref<ScrollView>, ScheduledItem> running;
    std::erase_if(running, [](const auto& entry) { return !entry.second.IsPending(); });

    ScheduledItem& animation = running[scrollView];
    // Two tweens on one view would otherwise both keep setting its offset.
    animation.Cancel();
    animation = TweenEaseOut(scrollView, duration, [scrollView, start = scrollView->Offset(), target](float progress) {
        scrollView->SetOffset(std::lerp(start, target, progress));
    });
}

void ScrollByPage(const Ref<ScrollView>& scrollView, const Ref<>& rows, float direction)
{
    const float viewportHeight = scrollView->Viewport()->Height();
    if (viewportHeight <= 0)
        return;

    std::vector<RowSpan> spans;
    for (const Ref<>& row : rows->Children())
        spans.push_back({row->Layout().Y, row->Height()});
    AnimateScrollTo(scrollView,
                    SnapScrollTarget(spans, scrollView->Offset(), viewportHeight, scrollView->MaxOffset(), direction));
}

} // namespace ViviruZI::UI::ScrollPaging
