#pragma once

#include "UI/ViewTypes.h"

#include <span>

/// Page steps for those who scroll with buttons.
namespace ViviruZI::UI::ScrollPaging {

inline constexpr auto StepDuration = 250ms;

struct RowSpan {
    float Top = 0;
    float Height = 0;

    float Bottom() const { return Top + Height; }
};

/// Where a step down (direction above 0) or up ends: the row that was cut off becomes the first or the last whole one.
/// A row taller than the viewport cannot, so it is crossed most of a viewport at a time.
float SnapScrollTarget(std::span<const RowSpan> rows, float offset, float viewportHeight, float maxScroll,
                       float direction);

/// Eases to an offset, replacing the animation that is running on this scroll view.
void AnimateScrollTo(const Ref<ScrollView>& scrollView, float target, Duration duration = StepDuration);

/// One animated step through a scroll view whose rows are the children of `rows`.
void ScrollByPage(const Ref<ScrollView>& scrollView, const Ref<>& rows, float direction);

} // namespace ViviruZI::UI::ScrollPaging
