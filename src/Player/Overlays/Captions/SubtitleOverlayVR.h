#pragma once

#include "Player/Overlays/Captions/HeadFollower.h"
#include "Player/Overlays/Captions/SubtitleOverlay.h"

namespace ViviruZI::Player {

/// Subtitles that follow the head on a headset.
class SubtitleOverlayVR : public SubtitleOverlay {
public:
    static constexpr float PitchDownDeg = 22;
    static constexpr float PixelsPerUnit = 500;
    static constexpr float PanelW = 520;
    static constexpr float PanelH = 200;

    explicit SubtitleOverlayVR(bool enabled);

    /// Call it every frame.
    void UpdateFollow(float deltaTime) { _follower.Move(_document.GetNode(), deltaTime); }

private:
    HeadFollower _follower{PitchDownDeg};
};

} // namespace ViviruZI::Player
