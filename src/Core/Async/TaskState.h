#pragma once

#include "Core/Event.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>

namespace ViviruZI::inline Core::Detail {

/// The outcome of a task, shared between whoever produces it and whoever waits for it.
class TaskState {
public:
    TaskState();
    /// Logs an error that nobody has looked at.
    ~TaskState();

    void RethrowIfFailed();
    bool IsCanceled() const;

    /// Resumes the waiters now. `state` must be the producer's last reference.
    static void Publish(std::shared_ptr<TaskState> state);
    /// Resumes the waiters from the main loop.
    static void PublishLater(std::shared_ptr<TaskState> state);

    bool IsCompleted = false;
    bool IsPublishing = false;
    bool IsErrorObserved = false;
    std::exception_ptr Error;
    Event<> Completed;
};

template <typename T>
struct TypedTaskState : TaskState {
    std::optional<T> Value;
};

template <>
struct TypedTaskState<void> : TaskState {};

/// What every coroutine's promise has, whatever it returns.
class PromiseBase {
public:
    PromiseBase(std::shared_ptr<TaskState> state, std::shared_ptr<const void> owner);
    PromiseBase(const PromiseBase&) = delete;
    ~PromiseBase();

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept { Promise->Finish(); }
        void await_resume() const noexcept {}
        PromiseBase* Promise;
    };

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {this}; }
    void unhandled_exception() noexcept;

    /// Destroys every coroutine that still waits, newest first, so that callees go before their callers.
    static void DestroyAll();

protected:
    std::shared_ptr<TaskState> _state;
    std::coroutine_handle<> _frame;

private:
    void Finish() noexcept;

    std::shared_ptr<const void> _owner;
    PromiseBase* _older;
    PromiseBase* _newer = nullptr;
};

/// Cancels the task of a completion source when its last copy goes without an answer, so that nobody waits for ever.
class PendingAnswer {
public:
    explicit PendingAnswer(std::shared_ptr<TaskState> state);
    PendingAnswer(const PendingAnswer&) = delete;
    ~PendingAnswer();

    bool TryFinish(std::exception_ptr error);
    bool TryCancel();

    const std::shared_ptr<TaskState> State;
};

} // namespace ViviruZI::inline Core::Detail
