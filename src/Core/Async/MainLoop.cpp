/*
 * Runs posted actions, timers and frame callbacks one after another on the main thread. Other
 * threads come in through the mutex-guarded inbox, which the posters own jointly with the loop;
 * timers and frame waits have no lock and belong to the main thread. `RunPending` alternates
 * between a batch of posts and a single due timer, and `AdvanceFrame` raises the frame event
 * before it does the same. Teardown empties all of these, closes the inbox and only then clears
 * the global pointer.
 */
#include "Core/Async/MainLoop.h"

#include "Core/Async/TaskState.h"
#include "Core/Async/WorkerPool.h"
#include "Core/Log.h"
#include "Core/LogCategories.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace ViviruZI::inline Core {

struct MainLoop::Inbox {
    std::mutex Lock;
    std::condition_variable Arrived;
    std::deque<Action> Actions; // guarded by Lock
    Action Wake;                // guarded by Lock
    bool IsClosed = false;      // guarded by Lock

    std::deque<Action> TakeAll()
    {
        const std::scoped_lock lock(Lock);
        return std::exchange(Actions, {});
    }
};

struct MainLoop::Timers {
    /// The serial number keeps timers of the same instant in the order in which they were set.
    std::map<std::pair<TimePoint, uint64_t>, Action> ByDeadline;
    uint64_t NextSerial = 0;
};

namespace {

MainLoop* current = nullptr;

void RunGuarded(const MainLoop::Action& action)
{
    try {
        action();
    } catch (...) {
        Log::Error(Logs::Plain, "Unhandled error on the main thread: {}", Log::Describe(std::current_exception()));
    }
}

} // namespace

void MainLoop::Poster::Post(Action action) const
{
    const std::scoped_lock lock(_inbox->Lock);
    if (_inbox->IsClosed)
        return;
    _inbox->Actions.push_back(std::move(action));
    _inbox->Arrived.notify_one();
    // The handler runs with the lock held, so it must not post or touch the inbox itself. In
    // return, the old handler is no longer running once `SetWakeHandler` has returned.
    if (_inbox->Wake)
        _inbox->Wake();
}

MainLoop::MainLoop() : _timers(std::make_shared<Timers>()), _nextFrame(std::make_unique<Event<>>())
{
    if (current)
        throw std::logic_error("There already is a main loop");
    _poster._inbox = std::make_shared<Inbox>();
    current = this;
}

MainLoop::~MainLoop()
{
    SetWakeHandler(nullptr);
    DestroyPendingWork();
    {
        const std::scoped_lock lock(_poster._inbox->Lock);
        _poster._inbox->IsClosed = true;
    }
    // Drops what was posted just before the closing. The actions die outside the lock, because
    // their destructors may post and would otherwise deadlock.
    _poster._inbox->TakeAll();
    current = nullptr;
}

MainLoop& MainLoop::Current()
{
    if (!current)
        throw std::logic_error("There is no main loop");
    return *current;
}

bool MainLoop::Exists()
{
    return current != nullptr;
}

Subscription MainLoop::After(Duration delay, Action action)
{
    const auto now = Clock::Now();
    // The clamp prevents overflow: with the clock at 100 and a delay of `Duration::max()`, `min`
    // picks the maximum less 100, and the deadline becomes `TimePoint::max()`.
    const std::pair key(now + std::min(delay, TimePoint::max() - now), _timers->NextSerial++);
    _timers->ByDeadline.emplace(key, std::move(action));
    return Subscription([weakTimers = std::weak_ptr(_timers), key] {
        if (const auto timers = weakTimers.lock())
            timers->ByDeadline.extract(key);
    });
}

Subscription MainLoop::OnNextFrame(Action action)
{
    return _nextFrame->Subscribe([action = std::move(action)] { RunGuarded(action); });
}

WorkerPool& MainLoop::Workers()
{
    if (!_workers)
        _workers = std::make_unique<WorkerPool>(_poster);
    return *_workers;
}

bool MainLoop::RunPending()
{
    bool ranAny = false;
    // Posts go first: a timer gets its turn when the inbox was found empty, and what it posts runs
    // before the next timer.
    while (RunPosted() || RunDueTimer())
        ranAny = true;
    return ranAny;
}

void MainLoop::AdvanceFrame()
{
    // The event is swapped out before it is raised, so a callback that waits again joins the new
    // event and runs a frame later.
    if (HasFrameWaiters())
        std::exchange(_nextFrame, std::make_unique<Event<>>())->Raise();
    RunPending();
}

bool MainLoop::HasPostedWork() const
{
    const std::scoped_lock lock(_poster._inbox->Lock);
    return !_poster._inbox->Actions.empty();
}

std::optional<TimePoint> MainLoop::NextDeadline() const
{
    if (_timers->ByDeadline.empty())
        return std::nullopt;
    return _timers->ByDeadline.begin()->first.first;
}

void MainLoop::SetWakeHandler(Action wake)
{
    const std::scoped_lock lock(_poster._inbox->Lock);
    _poster._inbox->Wake = std::move(wake);
}

void MainLoop::WaitForPost(Duration limit) const
{
    auto& inbox = *_poster._inbox;
    std::unique_lock lock(inbox.Lock);
    inbox.Arrived.wait_for(lock, limit, [&] { return !inbox.Actions.empty(); });
}

void MainLoop::DestroyPendingWork()
{
    // Destructors may start more work, so go round until nothing is left.
    do {
        // Workers are joined before coroutines are destroyed, because a job from `RunOnWorker`
        // refers to variables in the frame of the coroutine that waits for it.
        _workers.reset();
        Detail::PromiseBase::DestroyAll();
        _poster._inbox->TakeAll();
        std::exchange(_timers->ByDeadline, {});
        _nextFrame->Clear();
        Detail::PromiseBase::DestroyAll();
    } while (_workers || !_timers->ByDeadline.empty());
}

bool MainLoop::RunPosted()
{
    if (!HasPostedWork())
        return false;
    // Each action is destroyed right after it runs, not with the whole batch.
    for (auto& action : _poster._inbox->TakeAll())
        RunGuarded(std::exchange(action, nullptr));
    return true;
}

bool MainLoop::RunDueTimer()
{
    const auto deadline = NextDeadline();
    if (!deadline || *deadline > Clock::Now())
        return false;
    // The timer leaves the map before it runs, so its action may freely set or end timers, itself
    // included.
    RunGuarded(_timers->ByDeadline.extract(_timers->ByDeadline.begin()).mapped());
    return true;
}

} // namespace ViviruZI::inline Core
