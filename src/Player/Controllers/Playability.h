#pragma once

#include "Data/Playback/PlaybackScenario.h"

#include <optional>
#include <string>

namespace ViviruZI::Player {

/// Why a run of the scenario could end in a scene that is not there, in words for the log; nothing when every scene it
/// can reach exists. Such a scenario is refused before its run starts, since the run would show nothing to go on with.
std::optional<std::string> FindMissingScene(const PlaybackScenario& scenario);

} // namespace ViviruZI::Player
