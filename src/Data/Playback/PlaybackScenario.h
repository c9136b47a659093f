#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Data/Content/ScoringSystemData.h"
#include "Data/Playback/PlaybackScene.h"

namespace ViviruZI::inline Data {

struct PlaybackTheme {
    /// Colour text such as "#FF6B35".
    std::string PrimaryColor;
};

/// What the player runs. `ScenarioConverter` builds it in one piece, and from the launch on it is only read.
struct PlaybackScenario {
    std::string Id;
    std::string DraftId;
    std::string Name;
    /// As authored: it need not name a scene.
    std::string StartSceneId;
    std::map<std::string, PlaybackScene> Scenes;
    /// The keys of `Scenes` in authored order.
    std::vector<std::string> SceneOrder;
    std::optional<ScoringSystemData> ScoringSystem;
    /// Empty, or the one slide of the scenario's document.
    std::vector<PlaybackSlide> PdfSlides;
    /// Set by whoever launches the run.
    std::filesystem::path MediaFolderPath;
    bool HideNadir = false;
    /// Set by whoever launches the run.
    std::filesystem::path NadirLogoPath;
    bool Testing = false;
    PlaybackTheme Theme;
};

} // namespace ViviruZI::inline Data
