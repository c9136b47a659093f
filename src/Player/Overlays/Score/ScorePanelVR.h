#pragma once

#include "Player/Overlays/Score/ScorePanel.h"

namespace ViviruZI::Player {

/// The score card of headsets. It stands where the user faced when it was made.
class ScorePanelVR : public ScorePanel {
public:
    static constexpr float PanelDistance = 1.1f;
    static constexpr float PanelScale = 0.35f;
    static constexpr float PanelWidth = 960;
    static constexpr float PanelHeight = 540;
    static constexpr float PixelsPerUnit = 250;
    static constexpr float CardWidth = 800;
    static constexpr float CardHeight = 370;

    /// The newest card, until that one is disposed; else null.
    static ScorePanelVR* Current();

    /// Either service may be null.
    ScorePanelVR(const ScorePanelData& data, const std::shared_ptr<IHapticService>& haptics,
                 const std::shared_ptr<IAudioFeedbackService>& audio);
    ~ScorePanelVR() override;

    void OnViewRecentred() { PlaceInFrontOfCamera(); }

    void Dispose() final;

private:
    void PlaceInFrontOfCamera();
};

} // namespace ViviruZI::Player
