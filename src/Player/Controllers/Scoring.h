#pragma once

#include "Data/Playback/PlaybackScenario.h"

namespace ViviruZI::Player {

struct Rating {
    /// -1 when the scenario awards none.
    int Stars = -1;
    std::string Description;
};

bool AwardsStars(const PlaybackScenario& scenario);

/// The band that a total falls in. A total outside every band gets the nearest one.
Rating RatePoints(const PlaybackScenario& scenario, int totalPoints);

} // namespace ViviruZI::Player
