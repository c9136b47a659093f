#pragma once

#include <vector>

#include "Data/Content/SceneData.h"
#include "Data/Playback/PlaybackScene.h"

namespace ViviruZI::inline Data::inline Conversion::ScenarioConverter {

/// Decides which of a scene's elements are shown together, in what layout and order, which captions are dropped or
/// added, and what opens a media panel. Groups come in the order of their lowest element number.
std::vector<PlaybackGroup> BuildGroups(const SceneData& scene);

} // namespace ViviruZI::inline Data::inline Conversion::ScenarioConverter
