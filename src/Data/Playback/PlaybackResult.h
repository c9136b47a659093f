#pragma once

#include <string>
#include <vector>

#include "Data/Attempts/EventInputData.h"

namespace ViviruZI::inline Data {

/// The outcome of one run.
struct PlaybackResult {
    /// False when the run was aborted.
    bool Completed = false;
    int TotalPoints = 0;
    /// -1 when the scenario awards none.
    int Stars = 0;
    std::string EndingDescription;
    std::vector<EventInputData> Events;
    std::string ScenarioId;
    std::string ScenarioDraftId;
};

} // namespace ViviruZI::inline Data
