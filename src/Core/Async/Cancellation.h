#pragma once

#include "Core/Subscription.h"
#include "Core/Time/Clock.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>

namespace ViviruZI::inline Core {

namespace Detail {
struct CancellationState;
}

/// Says whether a piece of work is still wanted. The default token never fires.
class CancellationToken {
public:
    CancellationToken() = default;

    /// The only member that other threads may call.
    bool IsCancellationRequested() const;
    void ThrowIfCancellationRequested() const;

    /// Calls back when the token fires, or at once when it already has.
    Subscription Register(std::function<void()> callback) const;

    bool operator==(const CancellationToken&) const = default;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state);

    std::shared_ptr<Detail::CancellationState> _state;
};

/// Fires a token. Copies share it, and destroying a source does not fire it. Coroutines that wait on the token resume
/// from the main loop afterwards, never inside `Cancel`.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    /// A source that also fires when any of the parents does.
    static CancellationTokenSource Linked(std::initializer_list<CancellationToken> parents);

    CancellationToken Token() const;
    bool IsCancellationRequested() const;

    void Cancel();
    /// Replaces any earlier time limit.
    void CancelAfter(Duration delay);

    /// Fires the current token and starts afresh: the work that was running gives way to the work that follows.
    CancellationToken Renew();

private:
    std::shared_ptr<Detail::CancellationState> _state;
};

/// Work was given up: because a token fired, or because a request got no answer.
class OperationCanceled : public std::runtime_error {
public:
    OperationCanceled() : std::runtime_error("The operation was canceled.") {}
    using std::runtime_error::runtime_error;

    /// True when the catcher's own work is no longer wanted. Otherwise something further down gave up, which to the
    /// catcher is an ordinary failure.
    bool IsCausedBy(const CancellationToken& token) const { return token.IsCancellationRequested(); }
};

} // namespace ViviruZI::inline Core
