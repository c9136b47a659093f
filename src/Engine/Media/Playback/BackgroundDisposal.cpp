/*
 * Queues objects for one worker thread, which drops their references in batches, so that a slow
 * destructor running there does not hold up the caller.
 */
#include "Engine/Media/Playback/BackgroundDisposal.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ViviruZI::Engine {
namespace {

class Disposer {
public:
    void Add(std::shared_ptr<void> object)
    {
        const std::scoped_lock lock(_mutex);
        _waiting.push_back(std::move(object));
        _added.notify_one();
    }

private:
    void Run(const std::stop_token& stop)
    {
        std::unique_lock lock(_mutex);
        while (_added.wait(lock, stop, [this] { return !_waiting.empty(); })) {
            // The whole batch is taken out and destroyed with the lock released, so `Add` need not
            // wait for destructors.
            auto batch = std::exchange(_waiting, {});
            lock.unlock();
            batch.clear();
#ifdef __GLIBC__
            malloc_trim(0);
#endif
            lock.lock();
        }
    }

    std::mutex _mutex;
    std::condition_variable_any _added;
    std::vector<std::shared_ptr<void>> _waiting; // guarded by _mutex
    // Declared last, so that it starts once the lock and the queue exist and is joined before they
    // are destroyed.
    std::jthread _thread{[this](const std::stop_token& stop) { Run(stop); }};
};

} // namespace

void DisposeInBackground(std::shared_ptr<void> object)
{
    static Disposer disposer;
    disposer.Add(std::move(object));
}

} // namespace ViviruZI::Engine
