/*
 * Turns timer and frame callbacks into tasks by answering a completion source, with
 * `WithCancellation` ending the wait early. Each subscription is a local of its coroutine, so
 * leaving the coroutine also removes a callback that has not run.
 */
#include "Core/Async/Waits.h"

#include "Core/Async/Combinators.h"
#include "Core/Async/MainLoop.h"

namespace ViviruZI::inline Core {

Task<> Delay(Duration duration, CancellationToken token)
{
    token.ThrowIfCancellationRequested();
    // A zero or negative delay completes without a trip through the main loop.
    if (duration <= Duration::zero())
        co_return;
    const TaskCompletionSource<> elapsed;
    const auto timer = MainLoop::Current().After(duration, [elapsed] { elapsed.TrySetResult(); });
    co_await WithCancellation(elapsed.GetTask(), token);
}

Task<> NextFrame(CancellationToken token)
{
    const TaskCompletionSource<> started;
    const auto frame = MainLoop::Current().OnNextFrame([started] { started.TrySetResult(); });
    co_await WithCancellation(started.GetTask(), token);
}

Task<> WaitUntil(std::function<bool()> condition, CancellationToken token)
{
    token.ThrowIfCancellationRequested();
    while (!condition())
        co_await NextFrame(token);
}

} // namespace ViviruZI::inline Core
