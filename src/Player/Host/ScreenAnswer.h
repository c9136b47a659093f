#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Subscription.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace ViviruZI::Player {

/// Waits for a screen to answer a load. It resumes its coroutine inside the call that answers, drops the answer or
/// fires the token: what the screen announces after its answer then finds the scene on show, as the screens promise,
/// and whoever gives a load up has ended its task by the time that call returns. A load that throws before it has
/// answered hands its error to the coroutine at its `co_await`.
class ScreenAnswer {
public:
    /// Starts the screen's load, which is to call `onReady` once, or to drop it when the load goes no further.
    using Load = std::function<void(std::function<void()> onReady)>;

    ScreenAnswer(Load load, CancellationToken token) : _load(std::move(load)), _token(std::move(token)) {}

    bool await_ready() const { return _token.IsCancellationRequested(); }

    void await_suspend(std::coroutine_handle<> waiter)
    {
        // Any of the calls below may resume the coroutine and destroy this awaiter with its frame.
        const auto wait = _wait;
        wait->Waiter = waiter;
        wait->Cancellation = _token.Register([weak = std::weak_ptr(wait)] { Resume(weak, false); });
        if (!wait->Waiter)
            return;
        const Load load = std::move(_load);
        wait->Loading = true;
        try {
            load([answer = std::make_shared<Answer>(wait)] { answer->Give(); });
        } catch (...) {
            wait->Loading = false;
            wait->Cancellation.Reset();
            // Still waiting: the coroutine goes on with the error. Once answered, it has gone on already, and the
            // error comes after the load's work was done.
            if (std::exchange(wait->Waiter, {}))
                throw;
            return;
        }
        wait->Loading = false;
    }

    /// False when the load was given up before the screen answered.
    bool await_resume() const { return _wait->Answered; }

private:
    struct Wait {
        std::coroutine_handle<> Waiter;
        bool Answered = false;
        /// While the load runs: an answer dropped by the load's error leaves the coroutine to that error.
        bool Loading = false;
        Subscription Cancellation;
    };

    /// Resumes the waiter once; nothing once its frame has gone.
    static void Resume(const std::weak_ptr<Wait>& weak, bool answered)
    {
        const auto wait = weak.lock();
        if (!wait || !wait->Waiter)
            return;
        wait->Answered = answered;
        wait->Cancellation.Reset();
        std::exchange(wait->Waiter, {}).resume();
    }

    /// What the screen holds: an answer that it drops unspoken gives the load up.
    class Answer {
    public:
        explicit Answer(std::weak_ptr<Wait> wait) : _wait(std::move(wait)), _errors(std::uncaught_exceptions()) {}
        Answer(const Answer&) = delete;
        ~Answer()
        {
            // Resuming here, while the load's error unwinds it, would let the coroutine end and free the frame that
            // the error is still passing through.
            if (const auto wait = _wait.lock(); wait && wait->Loading && std::uncaught_exceptions() > _errors)
                return;
            Resume(_wait, false);
        }
        void Give() const { Resume(_wait, true); }

    private:
        std::weak_ptr<Wait> _wait;
        int _errors;
    };

    Load _load;
    CancellationToken _token;
    std::shared_ptr<Wait> _wait = std::make_shared<Wait>();
};

} // namespace ViviruZI::Player
