#pragma once

#include "Core/Async/MainLoop.h"

namespace ViviruZI::Utils::MainThreadDispatcher {

/// Runs the action on the main thread, after those enqueued before it. Any thread may call this while the main loop
/// exists; one that may outlive the loop keeps a `MainLoop::Poster` instead.
inline void Enqueue(MainLoop::Action action)
{
    MainLoop::Current().Post(std::move(action));
}

} // namespace ViviruZI::Utils::MainThreadDispatcher
