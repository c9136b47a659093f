/*
 * Carries outcomes from coroutines and completion sources to their waiters, and links live
 * promises in a list for teardown. A finished coroutine destroys its frame and resumes its waiters
 * in the same call, while a completion source leaves that to a posted action. Neither the list nor
 * the states have a lock, so they belong to the main thread.
 */
#include "Core/Async/TaskState.h"

#include "Core/Async/Cancellation.h"
#include "Core/Async/MainLoop.h"
#include "Core/Log.h"
#include "Core/LogCategories.h"

namespace ViviruZI::inline Core::Detail {
namespace {
PromiseBase* newestCoroutine = nullptr;
}

TaskState::TaskState() = default;

TaskState::~TaskState()
{
    if (Error && !IsErrorObserved && !IsCanceled())
        Log::Error(Logs::Plain, "Unhandled error in a background task: {}", Log::Describe(Error));
}

void TaskState::RethrowIfFailed()
{
    IsErrorObserved = true;
    if (Error)
        std::rethrow_exception(Error);
}

bool TaskState::IsCanceled() const
{
    try {
        if (Error)
            std::rethrow_exception(Error);
    } catch (const OperationCanceled&) {
        return true;
    } catch (...) {
    }
    return false;
}

void TaskState::Publish(std::shared_ptr<TaskState> state)
{
    // `state` itself holds a reference during the raise. `IsPublishing` lets an awaiter expect 1 +
    // 1 references and still know that it is the last reader, which may move the value out.
    state->IsCompleted = state->IsPublishing = true;
    state->Completed.Raise();
    state->Completed.Clear();
    state->IsPublishing = false;
}

void TaskState::PublishLater(std::shared_ptr<TaskState> state)
{
    state->IsCompleted = true;
    // Without subscribers there is nothing to post: a later awaiter sees `IsCompleted` and does
    // not suspend.
    if (state->Completed.HasSubscribers() && MainLoop::Exists())
        MainLoop::Current().Post([state]() mutable { Publish(std::move(state)); });
}

PromiseBase::PromiseBase(std::shared_ptr<TaskState> state, std::shared_ptr<const void> owner)
    : _state(std::move(state)), _owner(std::move(owner)), _older(std::exchange(newestCoroutine, this))
{
    if (_older)
        _older->_newer = this;
}

PromiseBase::~PromiseBase()
{
    (_newer ? _newer->_older : newestCoroutine) = _older;
    if (_older)
        _older->_newer = _newer;
}

void PromiseBase::unhandled_exception() noexcept
{
    _state->Error = std::current_exception();
}

void PromiseBase::Finish() noexcept
{
    // State and handle are taken out first because destroying the frame destroys this promise too.
    auto state = std::move(_state);
    const auto frame = _frame;
    frame.destroy();
    TaskState::Publish(std::move(state));
}

void PromiseBase::DestroyAll()
{
    while (newestCoroutine) {
        const auto frame = newestCoroutine->_frame;
        frame.destroy();
    }
}

PendingAnswer::PendingAnswer(std::shared_ptr<TaskState> state) : State(std::move(state)) {}

PendingAnswer::~PendingAnswer()
{
    TryCancel();
}

bool PendingAnswer::TryFinish(std::exception_ptr error)
{
    if (State->IsCompleted)
        return false;
    State->Error = std::move(error);
    TaskState::PublishLater(State);
    return true;
}

bool PendingAnswer::TryCancel()
{
    return !State->IsCompleted && TryFinish(std::make_exception_ptr(OperationCanceled()));
}

} // namespace ViviruZI::inline Core::Detail
