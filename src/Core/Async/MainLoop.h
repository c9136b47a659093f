#pragma once

#include "Core/Event.h"
#include "Core/Time/Clock.h"

#include <functional>
#include <memory>
#include <optional>

namespace ViviruZI::inline Core {

class WorkerPool;

/// What the main thread has to do between frames: posted actions, timers and frame waits. Whoever runs the frames
/// (the engine, or a test) owns it and drives it; there is one at a time.
class MainLoop {
    struct Inbox;
    struct Timers;

public:
    using Action = std::function<void()>;

    /// The way to the main thread from any other. It may outlive the loop, and then drops what it is given.
    class Poster {
    public:
        void Post(Action action) const;

    private:
        friend class MainLoop;
        std::shared_ptr<Inbox> _inbox;
    };

    MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;
    ~MainLoop();

    static MainLoop& Current();
    static bool Exists();

    Poster GetPoster() const { return _poster; }
    void Post(Action action) const { _poster.Post(std::move(action)); }

    /// Runs the action once after the delay, unless the subscription ends first.
    Subscription After(Duration delay, Action action);
    /// Runs the action once at the start of the next frame, unless the subscription ends first.
    Subscription OnNextFrame(Action action);

    WorkerPool& Workers();

    /// Runs posted actions and due timers until none is left, and says whether there were any. Errors are logged.
    bool RunPending();
    /// Releases those who wait for a frame, then runs what is pending.
    void AdvanceFrame();

    /// Whether somebody waits for a frame, so that the loop must not go to sleep.
    bool HasFrameWaiters() const { return _nextFrame->HasSubscribers(); }
    bool HasPostedWork() const;
    std::optional<TimePoint> NextDeadline() const;

    /// Called by the posting thread after each post, to end a sleep in the window system.
    void SetWakeHandler(Action wake);
    /// Sleeps in real time until something is posted, or for `limit` at most.
    void WaitForPost(Duration limit) const;

    /// Lets the workers finish and destroys every task that still waits. The destructor does this too; call it earlier
    /// when those tasks hold things, such as textures, that must go before the loop does.
    void DestroyPendingWork();

private:
    bool RunPosted();
    bool RunDueTimer();

    Poster _poster;
    std::shared_ptr<Timers> _timers;
    std::unique_ptr<Event<>> _nextFrame;
    std::unique_ptr<WorkerPool> _workers;
};

} // namespace ViviruZI::inline Core
