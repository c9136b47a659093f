#pragma once

#include "Core/Async/Task.h"
#include "Toolkit/Elements/Ref.h"

namespace ViviruZI::Application {

enum class TransitionType { None, Fade, SlideLeft, SlideRight, SlideUp };

namespace ScreenTransition {

/// Animates from one panel to another in the same container. `oldPanel` may be empty, and is left for the caller to
/// remove. Either panel may be destroyed meanwhile.
Task<> TransitionAsync(Toolkit::Ref<> container, Toolkit::Ref<> oldPanel, Toolkit::Ref<> newPanel, TransitionType type,
                       std::chrono::milliseconds duration);

/// Takes the element out of the flow and makes it cover its parent.
void MakeAbsoluteOverlay(const Toolkit::Ref<>& element);

} // namespace ScreenTransition
} // namespace ViviruZI::Application
