/*
 * Builds a row of bars from a sound's peaks and colours those already played. The constructor
 * makes only the boxes; bars appear with the first Rebuild that gets a positive width. Progress is
 * kept apart from the bars, so it may be set before they exist and survives a rebuild.
 */
#include "Player/Media/Lanes/AudioWaveform.h"

#include "Core/Text/Numbers.h"
#include "Engine/Math/Scalars.h"

#include <algorithm>
#include <span>

namespace ViviruZI::Player {

using namespace Toolkit;
using Engine::Clamp01;

namespace {

constexpr float BarWidth = 4;
constexpr float BarGap = 3;
constexpr float MinBarPercent = 4;
constexpr float SmallestProgressStep = 0.0005f;

} // namespace

AudioWaveform::AudioWaveform(std::vector<float> peaks, Color playedColor, float widthPercent, float heightPercent)
    : _peaks(std::move(peaks)),
      _playedColor(playedColor),
      _root(Make().WithClass("player-audio-waveform").Unpickable()),
      _barsBox(_root->Add().WithClass("player-audio-waveform__bars").Unpickable())
{
    _root->Style().SetPosition(Positioning::Absolute).SetInset(0);
    _barsBox->Style().SetSize(Percent(widthPercent), Percent(heightPercent)).SetFlexDirection(FlexDirection::Row);
    for (const Ref<>& box : {Root(), _barsBox})
        box->Style().SetAlignItems(Align::Center).SetJustifyContent(Justify::Center);
}

void AudioWaveform::Rebuild(float availableWidth)
{
    // Written so that NaN is turned away too. The starting width of -1 lets any first positive
    // width through.
    if (!(availableWidth > 0) || std::abs(availableWidth - _builtForWidth) < 1)
        return;
    _builtForWidth = availableWidth;
    _barsBox->Clear();

    const auto fitting = static_cast<std::size_t>(std::max(1.0f, availableWidth / (BarWidth + BarGap)));
    // Never more bars than peaks, so each bar covers at least one. With no peaks the loop does not
    // run and nothing is divided by zero.
    const std::size_t count = std::min(fitting, _peaks.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Neighbouring ranges meet without gaps: 100 peaks on 30 bars give 0 to 3, 3 to 6, then 6
        // to 10, the end excluded. Each bar takes its loudest peak.
        const std::size_t from = i * _peaks.size() / count;
        const std::size_t to = (i + 1) * _peaks.size() / count;
        const float level = Clamp01(std::ranges::max(std::span(_peaks).subspan(from, to - from)));
        _barsBox->Add()
            .WithClass("player-audio-waveform__bar")
            .Unpickable()
            ->Style()
            .SetFlexShrink(0)
            .SetSize(BarWidth, Percent(std::max(MinBarPercent, level * 100)))
            .SetMarginRight(i + 1 < count ? BarGap : 0)
            .SetBorderRadius(BarWidth / 2);
    }
    ApplyProgress();
}

void AudioWaveform::SetProgress(float normalised)
{
    const float progress = Clamp01(normalised);
    // Measured against the last applied value, so small steps add up until they count.
    if (std::abs(progress - _progress) < SmallestProgressStep)
        return;
    _progress = progress;
    ApplyProgress();
}

void AudioWaveform::ApplyProgress()
{
    const std::vector<Ref<>> bars = _barsBox->Children();
    // Counts down across the row: progress 0.33 on 30 bars gives 9.9, so ten bars are coloured.
    int played = RoundToInt(_progress * static_cast<float>(bars.size()));
    for (const Ref<>& bar : bars)
        bar->Style().SetBackgroundColor(played-- > 0 ? _playedColor : UnplayedColor);
}

} // namespace ViviruZI::Player
