#pragma once

#include "Core/Async/Task.h"

#include <functional>

namespace ViviruZI::Application {

/// Calls `apply` now and once a frame with the progress, ending on exactly 1. A frame counts for `longestStep` at most,
/// so that one in which a scene loads does not swallow the animation.
Task<> AnimateAsync(float seconds, float longestStep, std::function<void(float progress)> apply,
                    CancellationToken token = {});

Task<> WaitFramesAsync(int count, CancellationToken token = {});

} // namespace ViviruZI::Application
