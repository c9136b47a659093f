#pragma once

#include <cstdint>

namespace ViviruZI::Application {

/// How the move of one scenario out of the internal storage ended.
struct ScenarioMoveResult {
    bool Success = false;
    bool NotEnoughSpace = false;
    /// The free space that the move would have needed; set with `NotEnoughSpace`.
    int64_t RequiredBytes = 0;
    int FilesMoved = 0;
    int FilesFailed = 0;
};

} // namespace ViviruZI::Application
