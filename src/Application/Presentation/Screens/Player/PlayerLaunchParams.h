#pragma once

#include "Data/Playback/PlaybackConfig.h"
#include "Data/Playback/PlaybackScenario.h"

#include <memory>

namespace ViviruZI::Application {

/// What the player screen is opened with.
struct PlayerLaunchParams {
    std::shared_ptr<const PlaybackScenario> Scenario;
    PlaybackConfig Config;
    /// The best star count that the platform knows of this user.
    std::optional<int> ServerHighscore;
};

} // namespace ViviruZI::Application
