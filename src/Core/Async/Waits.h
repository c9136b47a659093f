#pragma once

#include "Core/Async/Task.h"
#include "Core/Time/Clock.h"

#include <functional>

// Each of these throws `OperationCanceled` when its token has fired by the time it would return.
namespace ViviruZI::inline Core {

Task<> Delay(Duration duration, CancellationToken token = {});

/// Until the start of the next frame.
Task<> NextFrame(CancellationToken token = {});

/// Asks now and then once a frame. It keeps the frame loop awake, so prefer an event for a long wait.
Task<> WaitUntil(std::function<bool()> condition, CancellationToken token = {});

} // namespace ViviruZI::inline Core
