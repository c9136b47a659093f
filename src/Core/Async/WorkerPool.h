#pragma once

#include "Core/Async/MainLoop.h"
#include "Core/Async/Task.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace ViviruZI::inline Core {

/// Threads for what would stall a frame: decoding a picture, reading or syncing a file.
class WorkerPool {
public:
    explicit WorkerPool(MainLoop::Poster mainThread);
    /// Finishes every job first, because some of them save results.
    ~WorkerPool();

    /// The work runs on a worker, but what it captured is destroyed on the main thread.
    Task<> Run(std::function<void()> work);

    /// Whether any job is waiting or running.
    bool IsBusy() const;

private:
    struct Job;
    void Work();

    MainLoop::Poster _mainThread;
    std::vector<std::thread> _threads;
    mutable std::mutex _lock;
    std::condition_variable _changed;
    std::deque<std::shared_ptr<Job>> _queue; // guarded by _lock
    size_t _unfinished = 0;                  // guarded by _lock
    bool _isClosing = false;                 // guarded by _lock
};

/// Runs a function on a worker and gives its value or error back on the main thread. The function must not touch
/// what the main thread uses meanwhile.
template <typename Work>
Task<std::invoke_result_t<Work&>> RunOnWorker(Work work)
{
    using Value = std::invoke_result_t<Work&>;
    auto& workers = MainLoop::Current().Workers();
    if constexpr (std::is_void_v<Value>) {
        co_await workers.Run([&] { work(); });
    } else {
        std::optional<Value> value;
        co_await workers.Run([&] { value.emplace(work()); });
        co_return std::move(*value);
    }
}

} // namespace ViviruZI::inline Core
