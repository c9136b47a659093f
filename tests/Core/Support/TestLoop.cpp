/*
 * Drives a main loop whose clock moves only when told to, while workers run in real time.
 */
#include "Core/Support/TestLoop.h"

#include "Core/Async/WorkerPool.h"

namespace ViviruZI::Testing {

void TestLoop::RunUntilIdle()
{
    for (bool wasBusy = true; wasBusy;) {
        // Asked before the posts run: a worker that finishes in between may have posted more, so
        // another round follows.
        wasBusy = _loop.Workers().IsBusy();
        if (wasBusy)
            _loop.WaitForPost(10ms);
        wasBusy |= _loop.RunPending();
    }
}

void TestLoop::NextFrame()
{
    _loop.AdvanceFrame();
}

void TestLoop::Advance(Duration duration)
{
    const auto end = _clock.Now() + duration;
    RunUntilIdle();
    while (_clock.Now() < end) {
        // With timers at 30 and 70 ms, advancing by 100 stops at 30, 70 and 100.
        _clock.Advance(std::min(end, _loop.NextDeadline().value_or(end)) - _clock.Now());
        RunUntilIdle();
    }
}

void TestLoop::RunUntil(const std::function<bool()>& condition, Duration step)
{
    // Real time, since the manual clock may stand still.
    const auto giveUp = std::chrono::steady_clock::now() + 1min;
    for (_loop.RunPending(); !condition(); _loop.AdvanceFrame()) {
        if (std::chrono::steady_clock::now() > giveUp)
            throw std::runtime_error("What the test waits for did not happen");
        _loop.WaitForPost(_loop.HasFrameWaiters() ? 1ms : 5ms);
        if (!_loop.HasPostedWork() && !_loop.Workers().IsBusy())
            _clock.Advance(step);
    }
}

} // namespace ViviruZI::Testing
