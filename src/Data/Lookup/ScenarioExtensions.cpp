/*
 * Reads a scenario's key and download size from its authored data.
 */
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
    // Sizes are listed by quality, so `High` is looked up as `Medium`. Only an exact match counts;
    // no nearby quality stands in, and the result is then 0.
    const auto size = std::ranges::find(*sizes, ToEventQuality(mediaSize), &ScenarioSizeData::Quality);
    return size == sizes->end() ? 0 : size->ByteSize;
}

} // namespace

ScenarioKey GetKey(const ScenarioData& scenario)
{
    // An absent testing flag counts as false, so both forms yield the same key.
    return {scenario.DraftId, scenario.Testing.value_or(false)};
}

ScenarioKey GetKey(const ScenarioSummary& scenario)
{
    return {scenario.DraftId, scenario.Testing.value_or(false)};
}

double GetSizeForMediaSize(const ScenarioData& scenario, MediaSize mediaSize)
{
    return SizeAt(scenario.Sizes, mediaSize);
}

} // namespace ViviruZI::inline Data::inline ScenarioExtensions
