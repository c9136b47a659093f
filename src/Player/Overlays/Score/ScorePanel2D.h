#pragma once

#include "Player/Overlays/Score/ScorePanel.h"

namespace ViviruZI::Player {

/// The score card of phones and tablets. It covers the whole screen.
class ScorePanel2D : public ScorePanel {
public:
    explicit ScorePanel2D(ScorePanelData data);
};

} // namespace ViviruZI::Player
