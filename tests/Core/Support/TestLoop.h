#pragma once

#include "Core/Async/MainLoop.h"
#include "Core/Async/Task.h"
#include "Core/Support/ManualClock.h"

namespace ViviruZI::Testing {

/// A main loop on a manual clock. Declare it before whatever starts tasks.
class TestLoop {
public:
    /// Runs what is pending, and waits for the workers and what follows from them. No time passes.
    void RunUntilIdle();
    void NextFrame();

    /// Moves the clock on, stopping at every timer on the way.
    void Advance(Duration duration);

    /// Runs frames until the condition holds, waiting in real time for workers and the network; throws when that takes
    /// a minute. The clock stands still, or moves by `step` whenever a few real milliseconds bring nothing.
    void RunUntil(const std::function<bool()>& condition, Duration step = Duration::zero());

    template <typename T>
    T Await(Task<T> task, Duration step = Duration::zero())
    {
        RunUntil([&] { return task.IsCompleted(); }, step);
        return task.Get();
    }

    ManualClock& Time() { return _clock; }
    MainLoop& Loop() { return _loop; }

private:
    ManualClock _clock;
    MainLoop _loop;
};

} // namespace ViviruZI::Testing
