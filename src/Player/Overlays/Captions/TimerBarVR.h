#pragma once

#include "Player/Overlays/Captions/HeadFollower.h"
#include "Player/Overlays/Captions/TimerBar.h"

namespace ViviruZI::Player {

/// The timer bar that follows the head on a headset.
class TimerBarVR : public TimerBar {
public:
    static constexpr float PitchDownDeg = 15;
    static constexpr float BarPx = 600;
    static constexpr float BarHpx = 32;
    static constexpr float BarRadius = 12;
    static constexpr float PixelsPerUnit = 2000;

    explicit TimerBarVR(Engine::Color primaryColor);

    /// Call it every frame.
    void UpdateFollow(float deltaTime) { _follower.Move(_document.GetNode(), deltaTime); }

private:
    HeadFollower _follower{PitchDownDeg};
};

} // namespace ViviruZI::Player
