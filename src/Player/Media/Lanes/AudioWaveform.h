#pragma once

#include "Engine/Math/Color.h"
#include "Toolkit/Elements/Element.h"

#include <vector>

namespace ViviruZI::Player {

/// A sound's peaks as a row of bars, with the part already played in colour. Its elements end with it.
class AudioWaveform {
public:
    static constexpr float TooltipWidthPercent = 78;
    static constexpr float TooltipHeightPercent = 52;
    static constexpr float PanelWidthPercent = 62;
    static constexpr float PanelHeightPercent = 43;
    static constexpr Engine::Color UnplayedColor{0.72f, 0.74f, 0.78f, 1};

    AudioWaveform(std::vector<float> peaks, Engine::Color playedColor, float widthPercent, float heightPercent);

    /// Covers the element that it is added to.
    Toolkit::Ref<> Root() const { return _root; }

    /// The box of the bars. The owner calls `Rebuild` whenever its width changes.
    Toolkit::Ref<> MeasuredElement() const { return _barsBox; }

    void Rebuild(float availableWidth);
    void SetProgress(float normalised);

private:
    void ApplyProgress();

    std::vector<float> _peaks;
    Engine::Color _playedColor;
    Toolkit::Owned<> _root;
    Toolkit::Ref<> _barsBox;
    float _builtForWidth = -1;
    float _progress = 0;
};

} // namespace ViviruZI::Player
