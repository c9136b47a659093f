#pragma once

#include "Player/Overlays/Captions/SubtitleOverlay.h"

namespace ViviruZI::Player {

/// Subtitles at the bottom of a flat screen, lifted clear of the timer bar and the control bar.
class SubtitleOverlay2D : public SubtitleOverlay {
public:
    static constexpr float BottomOffsetNoTimer = 44;
    static constexpr float BottomOffsetWithTimer = 72;
    static constexpr float BottomOffsetMenuOpen = 88;

    explicit SubtitleOverlay2D(bool enabled);

    void SetTimerVisible(bool visible);
    void SetMenuOpen(bool open);

private:
    void ApplyOffset();

    bool _timerVisible = false;
    bool _menuOpen = true;
};

} // namespace ViviruZI::Player
