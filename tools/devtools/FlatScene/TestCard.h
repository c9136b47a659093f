#pragma once

#include "Data/Playback/PlaybackScene.h"

#include <filesystem>

/// A picture and a scene that mark the same five spots, so that any drift between screen and elements shows.
namespace ViviruZI::DevTools::TestCard {

/// Writes the picture that the scene names into a folder below `cacheFolder`, and returns that folder.
std::filesystem::path GenerateTestCard(const std::filesystem::path& cacheFolder);

PlaybackScene BuildScene();

} // namespace ViviruZI::DevTools::TestCard
