#pragma once

#include "Core/Async/Task.h"
#include "Core/Time/Clock.h"

#include <functional>

// A script acts between frames, when layout and picture agree. It goes on while the application is paused.
namespace ViviruZI::Script {

Task<> Frames(int count = 1);

/// Asks now and after every frame; false when the limit passed first.
Task<bool> HoldsWithin(Duration limit, std::function<bool()> condition);

} // namespace ViviruZI::Script
