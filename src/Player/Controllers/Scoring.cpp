/*
 * Decides whether a scenario awards stars and maps a total to one of its bands, with the order of
 * the bands reversed for Subtract scoring.
 */
#include "Player/Controllers/Scoring.h"

#include <algorithm>

namespace ViviruZI::Player {

bool AwardsStars(const PlaybackScenario& scenario)
{
    const auto& scoring = scenario.ScoringSystem;
    return scoring && scoring->Kind != ScoringSystemKind::Disabled && scoring->EndingSettings &&
           !scoring->EndingSettings->empty();
}

Rating RatePoints(const PlaybackScenario& scenario, int totalPoints)
{
    const auto& scoring = scenario.ScoringSystem;
    if (scoring && scoring->Kind == ScoringSystemKind::Disabled)
        return {.Description = scoring->NoStarDescription};
    if (!AwardsStars(scenario))
        return {};

    const auto isBetter = [fewerIsBetter = scoring->Kind == ScoringSystemKind::Subtract](int a, int b) {
        return fewerIsBetter ? a < b : a > b;
    };
    auto bands = *scoring->EndingSettings;
    std::ranges::stable_sort(bands, isBetter, &EndingSettingData::Points);
    // Bands run from hardest to easiest. With 10, 5 and 0 and a total of 7, 10 is skipped and 5 is
    // reached; under Subtract they run 0, 5, 10 and 7 gets 10. A total past the last band keeps
    // that one.
    const auto reached = std::ranges::lower_bound(bands, totalPoints, isBetter, &EndingSettingData::Points);
    const auto& band = reached == bands.end() ? bands.back() : *reached;
    return {band.Stars, band.Description};
}

} // namespace ViviruZI::Player
