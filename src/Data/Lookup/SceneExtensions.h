#pragma once

#include "Data/Content/SceneData.h"
#include "Data/Playback/PlaybackEnums.h"

namespace ViviruZI::inline Data::inline SceneExtensions {

bool HasAutomaticTransition(const SceneData& scene);
SceneProjection GetProjection(const SceneData& scene);
/// A flat scene whose background has a rendition and is not a sound.
bool HasUsableFlatBackground(const SceneData& scene);

} // namespace ViviruZI::inline Data::inline SceneExtensions
