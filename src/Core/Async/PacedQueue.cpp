/*
 * Collects actions from any thread and runs them on the main thread in slices of time.
 * `_scheduled` keeps one run outstanding at most: the `Push` that sets it posts the run, and
 * `RunSome` either continues next frame or clears it on finding the queue empty.
 */
#include "Core/Async/PacedQueue.h"

#include "Core/Log.h"
#include "Core/LogCategories.h"

namespace ViviruZI::inline Core {

std::shared_ptr<PacedQueue> PacedQueue::Create(MainLoop::Poster mainThread, Duration budget)
{
    return std::shared_ptr<PacedQueue>(new PacedQueue(std::move(mainThread), budget));
}

void PacedQueue::Push(Action action)
{
    {
        const std::scoped_lock lock(_lock);
        _waiting.push_back(std::move(action));
        if (std::exchange(_scheduled, true))
            return;
    }
    _mainThread.Post([weak = weak_from_this()] {
        if (auto queue = weak.lock())
            queue->RunSome();
    });
}

void PacedQueue::RunSome()
{
    const auto until = Clock::Now() + _budget;
    do {
        Action next;
        {
            const std::scoped_lock lock(_lock);
            if (_waiting.empty()) {
                // Cleared under the lock that covers the empty check; otherwise a `Push` in
                // between would rely on a run that is already ending.
                _scheduled = false;
                return;
            }
            next = std::move(_waiting.front());
            _waiting.pop_front();
        }
        try {
            next();
        } catch (...) {
            Log::Error(Logs::Plain, "Unhandled error on the main thread: {}", Log::Describe(std::current_exception()));
        }
    } while (Clock::Now() < until);
    _nextFrame = MainLoop::Current().OnNextFrame([weak = weak_from_this()] {
        if (auto queue = weak.lock())
            queue->RunSome();
    });
}

} // namespace ViviruZI::inline Core
