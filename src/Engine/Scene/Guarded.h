#pragma once

#include "Core/Log.h"
#include "Engine/LogCategories.h"

namespace ViviruZI::Engine {

/// Runs the application's code from the frame loop, which logs its errors and goes on.
template <typename Action>
void RunGuarded(std::string_view where, Action&& action)
{
    try {
        action();
    } catch (...) {
        Log::Error(Logs::Engine, "Unhandled error in '{}': {}", where, Log::Describe(std::current_exception()));
    }
}

} // namespace ViviruZI::Engine
