/*
 * Shows progress by giving the fill child a percentage width, so the fill follows the bar when
 * that is resized.
 */
#include "Toolkit/Controls/ProgressBar.h"

#include "Engine/Math/Scalars.h"
#include "Toolkit/Controls/Label.h"

namespace ViviruZI::Toolkit {

ProgressBar::ProgressBar()
    : _fill(Add().WithClass("progress-bar__fill").Unpickable()),
      _title(Add<Label>().WithClass("progress-bar__title").Unpickable())
{
    SetValue(0);
}

void ProgressBar::SetValue(float fraction)
{
    // 0.25 gives a width of 25 %, and 1.7 is held at 1, a full bar.
    _value = Engine::Clamp01(fraction);
    _fill->Style().SetWidth(Percent(100 * _value));
}

void ProgressBar::SetTitle(std::string title)
{
    _title->SetText(std::move(title));
}

} // namespace ViviruZI::Toolkit
