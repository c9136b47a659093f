#include "Core/Async/Cancellation.h"

#include "Core/Async/MainLoop.h"
#include "Core/Event.h"

#include <atomic>

namespace ViviruZI::inline Core {

struct Detail::CancellationState {
    std::atomic<bool> HasFired = false;
    Event<> Fired;
    Subscriptions Parents;
    Subscription TimeLimit;
};

namespace {

void Fire(std::shared_ptr<Detail::CancellationState> state)
{
    if (!state || state->HasFired.exchange(true))
        return;
    state->TimeLimit.Reset();
    state->Fired.Raise();
    state->Fired.Clear();
}

std::function<void()> FireIfAlive(std::weak_ptr<Detail::CancellationState> state)
{
    return [state] { Fire(state.lock()); };
}

} // namespace

CancellationToken::CancellationToken(std::shared_ptr<Detail::CancellationState> state) : _state(std::move(state)) {}

bool CancellationToken::IsCancellationRequested() const
{
    return _state && _state->HasFired;
}

void CancellationToken::ThrowIfCancellationRequested() const
{
    if (IsCancellationRequested())
        throw OperationCanceled();
}

Subscription CancellationToken::Register(std::function<void()> callback) const
{
    if (IsCancellationRequested()) {
        callback();
        return {};
    }
    if (!_state)
        return {};
    // The registration keeps the state alive, and with it the links to parents and the time limit.
    auto handler = std::make_shared<Subscription>(_state->Fired.Subscribe(std::move(callback)));
    return Subscription([state = _state, handler] { handler->Reset(); });
}

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<Detail::CancellationState>()) {}

CancellationTokenSource CancellationTokenSource::Linked(std::initializer_list<CancellationToken> parents)
{
    CancellationTokenSource source;
    for (const auto& parent : parents)
        source._state->Parents += parent.Register(FireIfAlive(source._state));
    return source;
}

CancellationToken CancellationTokenSource::Token() const
{
    return CancellationToken(_state);
}

bool CancellationTokenSource::IsCancellationRequested() const
{
    return Token().IsCancellationRequested();
}

void CancellationTokenSource::Cancel()
{
    Fire(_state);
}

void CancellationTokenSource::CancelAfter(Duration delay)
{
    _state->TimeLimit = MainLoop::Current().After(delay, FireIfAlive(_state));
}

CancellationToken CancellationTokenSource::Renew()
{
    const auto previous = std::exchange(_state, std::make_shared<Detail::CancellationState>());
    const auto token = Token();
    Fire(previous);
    return token;
}

} // namespace ViviruZI::inline Core
