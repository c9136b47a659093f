#pragma once

#include "Core/Async/MainLoop.h"
#include "Core/Async/Task.h"

#include <vector>

namespace ViviruZI::inline Core {

/// Ends when the task ends, in whatever way, and never throws. An error in it is still logged when nobody else looks.
template <typename T>
Task<> WhenSettled(Task<T> task)
{
    const TaskCompletionSource<> settled;
    const auto completion = task.OnCompleted([settled] { settled.TrySetResult(); });
    co_await settled.GetTask();
}

/// Waits for every task, even when some fail, and then throws the first error if there is one.
Task<> WhenAll(std::vector<Task<>> tasks);

template <typename T>
    requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks)
{
    for (const auto& task : tasks)
        co_await WhenSettled(task);
    std::vector<T> values;
    for (auto& task : tasks)
        values.push_back(co_await std::move(task));
    co_return values;
}

/// The same for tasks of different types; read their values afterwards with `Get`.
template <typename... T>
Task<> WhenAll(Task<T>... tasks)
{
    (co_await WhenSettled(tasks), ...);
    (static_cast<void>(tasks.Get()), ...);
}

/// The position of the task that ends first, in whatever way. The others go on.
template <typename... T>
Task<size_t> WhenAny(Task<T>... tasks)
{
    const TaskCompletionSource<size_t> first;
    Subscriptions completions;
    size_t position = 0;
    ((completions += tasks.OnCompleted([first, own = position++] { first.TrySetResult(own); })), ...);
    co_return co_await first.GetTask();
}

/// Stops waiting, with `OperationCanceled`, when the token fires. The task itself goes on.
template <typename T>
Task<T> WithCancellation(Task<T> task, CancellationToken token)
{
    const TaskCompletionSource<> ended;
    const auto cancellation = token.Register([ended] { ended.TrySetResult(); });
    const auto completion = task.OnCompleted([ended] { ended.TrySetResult(); });
    co_await ended.GetTask();
    token.ThrowIfCancellationRequested();
    co_return co_await std::move(task);
}

/// Whether the task ended, in whatever way, before the limit. The task itself goes on.
template <typename T>
Task<bool> CompletesWithin(Task<T> task, Duration limit, CancellationToken token = {})
{
    const TaskCompletionSource<bool> inTime;
    const auto completion = task.OnCompleted([inTime] { inTime.TrySetResult(true); });
    const auto timer = MainLoop::Current().After(limit, [inTime] { inTime.TrySetResult(false); });
    co_return co_await WithCancellation(inTime.GetTask(), token);
}

} // namespace ViviruZI::inline Core
