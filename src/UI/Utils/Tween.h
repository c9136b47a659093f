#pragma once

#include "UI/ViewTypes.h"

namespace ViviruZI::UI {

/// Calls `step` every frame with a progress that slows towards 1, on the element's scheduler. The last call passes
/// exactly 1.
ScheduledItem TweenEaseOut(const Ref<>& element, Duration duration, std::function<void(float)> step);

} // namespace ViviruZI::UI
