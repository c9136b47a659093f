/*
 * Looks through the scenario for a jump to a scene id that its scene map lacks, and gives the
 * reason for the first one found, start scene included.
 */
#include "Player/Controllers/Playability.h"

#include <fmt/format.h>

namespace ViviruZI::Player {
namespace {

std::vector<std::string> TargetsOf(const ElementAction& action)
{
    // Other actions name no scene. A RandomScene with an empty list passes too, since
    // PlayerController ends the run there rather than jumping.
    switch (action.Type) {
    case ElementActionType::GoToScene: return {action.TargetSceneId};
    case ElementActionType::RandomScene: return action.RandomSceneIds;
    default: return {};
    }
}

} // namespace

std::optional<std::string> FindMissingScene(const PlaybackScenario& scenario)
{
    if (scenario.Scenes.empty())
        return "it has no scenes";
    if (!scenario.Scenes.contains(scenario.StartSceneId))
        return fmt::format("its start scene '{}' is missing", scenario.StartSceneId);

    // Scenes that nothing leads to are checked as well, so a broken link in one is also reported.
    for (const auto& [id, scene] : scenario.Scenes) {
        for (const auto& group : scene.Groups) {
            for (const auto& element : group.Elements) {
                for (const auto& target : TargetsOf(element.Action)) {
                    if (!scenario.Scenes.contains(target))
                        return fmt::format("'{}' of scene '{}' leads to the missing scene '{}'", element.Id, id,
                                           target);
                }
            }
        }
    }
    return std::nullopt;
}

} // namespace ViviruZI::Player
