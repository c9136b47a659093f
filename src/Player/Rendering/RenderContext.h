#pragma once

#include "Data/Playback/PlaybackEnums.h"
#include "Player/Rendering/ContentColors.h"

#include <filesystem>
#include <memory>

namespace ViviruZI::Player {

class ElementAudioController;
class FlatMediaController;

/// What the elements of a scene are drawn with.
struct RenderContext {
    Engine::Color PrimaryColor = FallbackColor;
    std::filesystem::path MediaFolderPath;
    /// The lanes on which elements play. They may be absent, or be gone before the renderers.
    std::weak_ptr<FlatMediaController> FlatVideo;
    std::weak_ptr<ElementAudioController> InteractiveAudio;
    /// The answers to a question are chosen by an arrow beside them, so that reading one does not select it.
    bool MpcGazeArrows = false;
    SceneProjection Projection = SceneProjection::Sphere;
};

} // namespace ViviruZI::Player
