/*
 * Runs jobs on threads started as the load grows, and posts each outcome to the main thread, which
 * answers the task. One mutex guards the queue, the count and the closing flag; on closing,
 * workers drain the queue before they exit.
 */
#include "Core/Async/WorkerPool.h"

#include <algorithm>

namespace ViviruZI::inline Core {

struct WorkerPool::Job {
    std::function<void()> Work;
    std::exception_ptr Error;
    TaskCompletionSource<> Done;
};

WorkerPool::WorkerPool(MainLoop::Poster mainThread) : _mainThread(std::move(mainThread)) {}

WorkerPool::~WorkerPool()
{
    {
        const std::scoped_lock lock(_lock);
        _isClosing = true;
    }
    _changed.notify_all();
    for (auto& thread : _threads)
        thread.join();
}

Task<> WorkerPool::Run(std::function<void()> work)
{
    auto job = std::make_shared<Job>(Job{std::move(work)});
    auto task = job->Done.GetTask();

    const std::scoped_lock lock(_lock);
    _queue.push_back(std::move(job));
    static const size_t mostThreads = std::clamp(std::thread::hardware_concurrency(), 4u, 8u);
    // With 4 threads and 3 unfinished jobs, a new job makes 4 and needs no new thread; a fifth one
    // does, if the limit allows it.
    if (++_unfinished > _threads.size() && _threads.size() < mostThreads)
        _threads.emplace_back([this] { Work(); });
    _changed.notify_one();
    return task;
}

bool WorkerPool::IsBusy() const
{
    const std::scoped_lock lock(_lock);
    return _unfinished > 0;
}

void WorkerPool::Work()
{
    std::unique_lock lock(_lock);
    for (;;) {
        _changed.wait(lock, [this] { return _isClosing || !_queue.empty(); });
        if (_queue.empty())
            return;
        auto job = std::move(_queue.front());
        _queue.pop_front();

        lock.unlock();
        try {
            job->Work();
        } catch (...) {
            job->Error = std::current_exception();
        }
        lock.lock();

        --_unfinished;
        // The job moves into the action so that the worker keeps no reference, and the count is
        // already lowered when the main thread sees the answer.
        _mainThread.Post([job = std::move(job)] {
            if (job->Error)
                job->Done.TrySetException(job->Error);
            else
                job->Done.TrySetResult();
        });
    }
}

} // namespace ViviruZI::inline Core
