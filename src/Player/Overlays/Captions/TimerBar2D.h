#pragma once

#include "Player/Overlays/Captions/TimerBar.h"

namespace ViviruZI::Player {

/// The timer bar near the bottom of a flat screen.
class TimerBar2D : public TimerBar {
public:
    static constexpr float BarWidth = 200;
    static constexpr float BarHeight = 8;
    static constexpr float BarRadius = 4;
    static constexpr float BottomOffset = 44;

    explicit TimerBar2D(Engine::Color primaryColor);
};

} // namespace ViviruZI::Player
