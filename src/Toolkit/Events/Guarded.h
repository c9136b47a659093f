#pragma once

#include "Core/Log.h"
#include "Toolkit/Elements/Element.h"
#include "Toolkit/LogCategories.h"

namespace ViviruZI::Toolkit {

/// Runs the application's code on the toolkit's own initiative. What it throws is logged, and the frame goes on.
template <class Action>
void Guarded(Action&& action)
{
    try {
        action();
    } catch (...) {
        Log::Error(Logs::Toolkit, "a handler failed: {}", Log::Describe(std::current_exception()));
    }
}

/// Sends an event, guarded, unless its target is gone.
inline void Deliver(const Ref<>& target, UiEvent&& event)
{
    if (target)
        Guarded([&] { target->Send(event); });
}

} // namespace ViviruZI::Toolkit
