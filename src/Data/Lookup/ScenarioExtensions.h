#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Data/Content/ScenarioData.h"
#include "Data/Content/ScenarioKey.h"
#include "Data/Content/ScenarioSummary.h"

namespace ViviruZI::inline Data::inline ScenarioExtensions {

struct StarRating {
    int Stars = 0;
    std::string Description;

    bool operator==(const StarRating&) const = default;
};

ScenarioKey GetKey(const ScenarioData& scenario);
ScenarioKey GetKey(const ScenarioSummary& scenario);

/// The first scene with that id, or null.
const SceneData* GetSceneById(const ScenarioData& scenario, std::string_view sceneId);
const SceneData* GetStartScene(const ScenarioData& scenario);

/// In bytes; 0 when the scenario does not say.
double GetSizeForMediaSize(const ScenarioData& scenario, MediaSize mediaSize);
double GetSizeForMediaSize(const ScenarioSummary& scenario, MediaSize mediaSize);

/// True unless scoring is expressly disabled.
bool HasScoring(const ScenarioData& scenario);

/// The nearest band that the total reaches: from below under `Subtract`, from above otherwise.
StarRating GetStarsForPoints(const std::optional<ScoringSystemData>& scoring, int points);
StarRating GetStarsForPoints(const ScenarioData& scenario, int points);

/// In scene order, each distinct video once.
std::vector<VideoData> GetAllVideos(const ScenarioData& scenario);
std::vector<ElementData> GetAllElements(const ScenarioData& scenario);
/// The attachments of the elements, repeats included.
std::vector<FlatAttachmentData> GetAllFlatAttachments(const ScenarioData& scenario);

} // namespace ViviruZI::inline Data::inline ScenarioExtensions
