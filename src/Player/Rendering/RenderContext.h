#pragma once

#include "Data/Playback/PlaybackEnums.h"
#include "Player/Rendering/ContentColors.h"

#include <filesystem>

namespace ViviruZI::Player {

class ElementAudioController;
class FlatMediaController;

/// What the elements of a scene are drawn with. The lanes may be absent, and otherwise outlive the renderers.
struct RenderContext {
    Engine::Color PrimaryColor = FallbackColor;
    std::filesystem::path MediaFolderPath;
    FlatMediaController* FlatVideo = nullptr;
    ElementAudioController* InteractiveAudio = nullptr;
    /// The answers to a question are chosen by an arrow beside them, so that reading one does not select it.
    bool MpcGazeArrows = false;
    SceneProjection Projection = SceneProjection::Sphere;
};

} // namespace ViviruZI::Player
