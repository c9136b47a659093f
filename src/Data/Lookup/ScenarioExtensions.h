#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Data/Content/ScenarioData.h"
#include "Data/Content/ScenarioKey.h"
#include "Data/Content/ScenarioSummary.h"

namespace ViviruZI::inline Data::inline ScenarioExtensions {

ScenarioKey GetKey(const ScenarioData& scenario);
ScenarioKey GetKey(const ScenarioSummary& scenario);

/// In bytes; 0 when the scenario does not say.
double GetSizeForMediaSize(const ScenarioData& scenario, MediaSize mediaSize);

} // namespace ViviruZI::inline Data::inline ScenarioExtensions
