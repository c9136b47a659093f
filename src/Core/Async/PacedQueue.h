#pragma once

#include "Core/Async/MainLoop.h"
#include "Core/Event.h"
#include "Core/Time/Clock.h"

#include <deque>
#include <memory>
#include <mutex>

namespace ViviruZI::inline Core {

/// Hands what another thread delivers to the main thread in order, for no longer than a budget of time a frame; what
/// is left waits for the next frame. A flood of deliveries then slows only itself, never the frames around it.
class PacedQueue : public std::enable_shared_from_this<PacedQueue> {
public:
    using Action = MainLoop::Action;

    static std::shared_ptr<PacedQueue> Create(MainLoop::Poster mainThread, Duration budget);

    /// From any thread.
    void Push(Action action);

private:
    PacedQueue(MainLoop::Poster mainThread, Duration budget) : _mainThread(std::move(mainThread)), _budget(budget) {}
    /// On the main thread.
    void RunSome();

    const MainLoop::Poster _mainThread;
    const Duration _budget;
    std::mutex _lock;
    std::deque<Action> _waiting; // guarded by _lock
    /// A run is posted or waits for its frame.
    bool _scheduled = false; // guarded by _lock
    Subscription _nextFrame;
};

} // namespace ViviruZI::inline Core
