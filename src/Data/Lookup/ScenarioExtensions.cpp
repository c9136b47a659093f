#include "Data/Lookup/ScenarioExtensions.h"

#include <algorithm>

#include "Data/Lookup/VideoExtensions.h"

namespace ViviruZI::inline Data::inline ScenarioExtensions {
namespace {

double SizeAt(const std::optional<std::vector<ScenarioSizeData>>& sizes, MediaSize mediaSize)
{
    if (!sizes) {
        return 0;
    }
    const auto size = std::ranges::find(*sizes, ToEventQuality(mediaSize), &ScenarioSizeData::Quality);
    return size == sizes->end() ? 0 : size->ByteSize;
}

} // namespace

ScenarioKey GetKey(const ScenarioData& scenario)
{
    return {scenario.DraftId, scenario.Testing.value_or(false)};
}

ScenarioKey GetKey(const ScenarioSummary& scenario)
{
    return {scenario.DraftId, scenario.Testing.value_or(false)};
}

const SceneData* GetSceneById(const ScenarioData& scenario, std::string_view sceneId)
{
    const auto scene = std::ranges::find_if(scenario.Scenes, [&](const SceneData& each) { return each.Id == sceneId; });
    return scene == scenario.Scenes.end() ? nullptr : &*scene;
}

const SceneData* GetStartScene(const ScenarioData& scenario)
{
    return GetSceneById(scenario, scenario.StartSceneId);
}

double GetSizeForMediaSize(const ScenarioData& scenario, MediaSize mediaSize)
{
    return SizeAt(scenario.Sizes, mediaSize);
}

double GetSizeForMediaSize(const ScenarioSummary& scenario, MediaSize mediaSize)
{
    return SizeAt(scenario.Sizes, mediaSize);
}

bool HasScoring(const ScenarioData& scenario)
{
    return !scenario.ScoringSystem || scenario.ScoringSystem->Kind != ScoringSystemKind::Disabled;
}

StarRating GetStarsForPoints(const std::optional<ScoringSystemData>& scoring, int points)
{
    if (!scoring || !scoring->EndingSettings) {
        return {};
    }
    const auto isBetter = [subtracts = scoring->Kind == ScoringSystemKind::Subtract](int a, int b) {
        return subtracts ? a < b : a > b;
    };
    const EndingSettingData* best = nullptr;
    for (const EndingSettingData& band : *scoring->EndingSettings) {
        const bool reached = !isBetter(band.Points, points);
        if (reached && (!best || isBetter(band.Points, best->Points))) {
            best = &band;
        }
    }
    return best ? StarRating{best->Stars, best->Description} : StarRating{0, scoring->NoStarDescription};
}

StarRating GetStarsForPoints(const ScenarioData& scenario, int points)
{
    return GetStarsForPoints(scenario.ScoringSystem, points);
}

std::vector<VideoData> GetAllVideos(const ScenarioData& scenario)
{
    std::vector<VideoData> videos;
    for (const SceneData& scene : scenario.Scenes) {
        if (scene.Video && std::ranges::find(videos, *scene.Video) == videos.end()) {
            videos.push_back(*scene.Video);
        }
    }
    return videos;
}

std::vector<ElementData> GetAllElements(const ScenarioData& scenario)
{
    std::vector<ElementData> elements;
    for (const SceneData& scene : scenario.Scenes) {
        elements.insert(elements.end(), scene.Elements.begin(), scene.Elements.end());
    }
    return elements;
}

std::vector<FlatAttachmentData> GetAllFlatAttachments(const ScenarioData& scenario)
{
    std::vector<FlatAttachmentData> attachments;
    for (const ElementData& element : GetAllElements(scenario)) {
        if (element.FlatAttachment) {
            attachments.push_back(*element.FlatAttachment);
        }
    }
    return attachments;
}

} // namespace ViviruZI::inline Data::inline ScenarioExtensions
