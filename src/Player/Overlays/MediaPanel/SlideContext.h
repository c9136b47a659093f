#pragma once

#include "Engine/Math/Color.h"

#include <filesystem>

namespace ViviruZI::Player {
class ElementAudioController;
class FlatMediaController;
} // namespace ViviruZI::Player

namespace ViviruZI::Player::MediaPanel {

/// What the slides need of the run. The two players must outlive the panel; without one, its slides stay still.
struct SlideContext {
    std::filesystem::path MediaFolderPath;
    FlatMediaController* FlatMedia = nullptr;
    ElementAudioController* Audio = nullptr;
    Engine::Color PrimaryColor = Engine::Colors::White;
};

} // namespace ViviruZI::Player::MediaPanel
