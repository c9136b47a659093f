#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Async/TaskState.h"

#include <coroutine>
#include <memory>
#include <ranges>
#include <type_traits>

namespace ViviruZI::inline Core {

/// The outcome of a coroutine that starts at once, runs to its first wait and resumes on the main thread.
///
/// A task is a handle: copies refer to the same outcome, any number of coroutines may await it, and dropping it does
/// not stop the work. An error that nobody awaited is logged, unless it is a cancellation.
template <typename T = void>
class [[nodiscard]] Task {
public:
    using State = Detail::TypedTaskState<T>;

    /// No task at all: it counts as completed, and for `Task<>` it can be awaited.
    Task() = default;
    explicit Task(std::shared_ptr<State> state) : _state(std::move(state)) {}

    explicit operator bool() const { return _state != nullptr; }
    bool operator==(const Task&) const = default;

    bool IsCompleted() const { return !_state || _state->IsCompleted; }
    bool IsCanceled() const { return _state && _state->IsCompleted && _state->IsCanceled(); }

    /// The value of a completed task, or its error thrown.
    T Get() const { return Take(_state, false); }

    /// Says that nobody is going to wait.
    void Forget() const {}

    /// Calls back when the task ends in any way, or at once when it has.
    Subscription OnCompleted(std::function<void()> callback) const
    {
        if (!IsCompleted())
            return _state->Completed.Subscribe(std::move(callback));
        callback();
        return {};
    }

    struct Awaiter {
        bool await_ready() const { return !Awaited || Awaited->IsCompleted; }
        void await_suspend(std::coroutine_handle<> waiter) { Resumption = Awaited->Completed.Subscribe(waiter); }
        T await_resume() const { return Take(Awaited, Awaited && Awaited.use_count() == 1 + Awaited->IsPublishing); }

        std::shared_ptr<State> Awaited;
        Subscription Resumption;
    };

    Awaiter operator co_await() const& { return {_state}; }
    Awaiter operator co_await() && { return {std::move(_state)}; }

private:
    static T Take(const std::shared_ptr<State>& state, [[maybe_unused]] bool isLastReader)
    {
        if (state ? !state->IsCompleted : !std::is_void_v<T>)
            throw std::logic_error("The task has no outcome yet");
        if (state)
            state->RethrowIfFailed();
        if constexpr (!std::is_void_v<T>) {
            if constexpr (std::is_copy_constructible_v<T>) {
                if (!isLastReader)
                    return *state->Value;
            }
            return std::move(*state->Value);
        }
    }

    std::shared_ptr<State> _state;
};

/// The producing end of a task that is no coroutine. Copies share it. The first answer counts, and waiters resume from
/// the main loop, never inside the call that answers. When the last copy goes without an answer the task is cancelled.
template <typename T = void>
class TaskCompletionSource {
public:
    Task<T> GetTask() const { return Task<T>(std::static_pointer_cast<State>(_answer->State)); }
    bool IsCompleted() const { return _answer->State->IsCompleted; }

    bool TrySetResult() const
        requires std::is_void_v<T>
    {
        return _answer->TryFinish(nullptr);
    }

    template <typename Value = T>
    bool TrySetResult(Value&& value) const
    {
        if (!IsCompleted())
            static_cast<State&>(*_answer->State).Value.emplace(std::forward<Value>(value));
        return _answer->TryFinish(nullptr);
    }

    bool TrySetException(std::exception_ptr error) const { return _answer->TryFinish(std::move(error)); }
    bool TrySetCanceled() const { return _answer->TryCancel(); }

private:
    using State = Detail::TypedTaskState<T>;
    std::shared_ptr<Detail::PendingAnswer> _answer = std::make_shared<Detail::PendingAnswer>(std::make_shared<State>());
};

inline Task<> CompletedTask()
{
    return {};
}

template <typename T>
Task<T> FromResult(T value)
{
    const TaskCompletionSource<T> source;
    source.TrySetResult(std::move(value));
    return source.GetTask();
}

namespace Detail {

template <typename T>
concept SharedOwned = std::is_lvalue_reference_v<T> && requires(T object) { object.shared_from_this(); };

/// What still means the same after the caller's frame is gone. A `const char*` is taken to be a literal.
template <typename T>
concept OwnsItsValue =
    !std::is_reference_v<T> &&
    (!std::is_pointer_v<T> || std::is_same_v<T, const char*> || std::is_function_v<std::remove_pointer_t<T>>) &&
    !std::ranges::enable_borrowed_range<T>;

template <typename... Parameters>
inline constexpr bool SurvivesWaiting = true;
template <typename First, typename... Rest>
inline constexpr bool SurvivesWaiting<First, Rest...> =
    (SharedOwned<First> || OwnsItsValue<First>) && (OwnsItsValue<Rest> && ...);

template <typename T>
class ReturningPromise : public PromiseBase {
public:
    using PromiseBase::PromiseBase;

    template <typename Value = T>
        requires std::is_convertible_v<Value, T>
    void return_value(Value&& value)
    {
        static_cast<TypedTaskState<T>&>(*_state).Value.emplace(std::forward<Value>(value));
    }
};

template <>
class ReturningPromise<void> : public PromiseBase {
public:
    using PromiseBase::PromiseBase;
    void return_void() const {}
};

template <typename T, bool HasOwner>
class Promise : public ReturningPromise<T> {
public:
    Promise() : ReturningPromise<T>(std::make_shared<TypedTaskState<T>>(), nullptr) {}

    template <typename Owner, typename... Rest>
        requires HasOwner
    explicit Promise(Owner& owner, const Rest&...)
        : ReturningPromise<T>(std::make_shared<TypedTaskState<T>>(), owner.shared_from_this())
    {
    }

    Task<T> get_return_object()
    {
        this->_frame = std::coroutine_handle<Promise>::from_promise(*this);
        return Task<T>(std::static_pointer_cast<TypedTaskState<T>>(this->_state));
    }
};

} // namespace Detail
} // namespace ViviruZI::inline Core

/// The lifetime rules, enforced where the compiler shows us a coroutine's parameters. A method's object comes first
/// among them, as a reference; so does a lambda's closure, which would be gone after the first wait.
template <typename T, typename... Parameters>
struct std::coroutine_traits<ViviruZI::Task<T>, Parameters...> {
    static_assert(ViviruZI::Core::Detail::SurvivesWaiting<Parameters...>,
                  "A coroutine takes values only (no references, raw pointers or views), is not a lambda, and when it "
                  "is a method its class derives from std::enable_shared_from_this");
    using promise_type = ViviruZI::Core::Detail::Promise<T, (std::is_reference_v<Parameters> || ...)>;
};
