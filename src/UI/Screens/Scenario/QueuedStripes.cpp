/*
 * Draws slanted bands and moves them with a repeating timer that shifts an offset and asks for a
 * repaint; starting and stopping switch the timer and the visibility together.
 */
#include "UI/Screens/Scenario/QueuedStripes.h"

#include "UI/Utils/BrandColors.h"

#include <cmath>

namespace ViviruZI::UI {

namespace {

constexpr float StripeWidth = 4;
constexpr float StripePeriod = 8;
constexpr float StepDistance = 0.5f;
constexpr auto StepInterval = 33ms;

} // namespace

QueuedStripes::QueuedStripes()
{
    SetName("queued-stripes");
    AddClass("scenario-details__download-stripes");
    SetPickable(false);
    SetDisplayed(false);
    AddDrawing([this](Toolkit::Painter& painter) { Draw(painter); });
}

void QueuedStripes::Start()
{
    // Cancelling first means that a second start leaves one timer running, not two.
    Stop();
    SetDisplayed(true);
    _offset = 0;
    _animation = Every(StepInterval, [this] {
        // The pattern repeats every 8 units, so the step from 7.5 back to 0 is not seen as a jump.
        _offset = std::fmod(_offset + StepDistance, StripePeriod);
        Repaint();
    });
}

void QueuedStripes::Stop()
{
    _animation.Cancel();
    SetDisplayed(false);
}

/// The stripes overhang both ends; the button clips them to its rounded shape.
void QueuedStripes::Draw(Toolkit::Painter& painter) const
{
    const float height = painter.ContentBox().Height;
    // With a height of 40 and an offset of 2 the first band starts at -46, which puts its top edge
    // at -6 to -2, just left of the box.
    for (float x = _offset - StripePeriod - height; x < painter.ContentBox().Width; x += StripePeriod) {
        painter.BeginPath().MoveTo({x + height, 0}).LineTo({x + height + StripeWidth, 0});
        painter.LineTo({x + StripeWidth, height}).LineTo({x, height}).ClosePath();
        painter.Fill(BrandColors::Primary.WithAlpha(0.4f));
    }
}

} // namespace ViviruZI::UI
