#pragma once

#include "Core/Async/AsyncSemaphore.h"
#include "Platform/Auth/AuthContext.h"

#include <functional>

namespace ViviruZI::Platform {

/// The re-registrations that an administrator may still confirm. Once one is confirmed the platform no longer knows
/// the device by its old code, so each is remembered until its fate is known.
class PendingRegistrations : public std::enable_shared_from_this<PendingRegistrations> {
public:
    static constexpr auto PendingExpiryGrace = std::chrono::minutes(10);
    static constexpr auto PendingUnreadableGiveUp = std::chrono::days(7);

    explicit PendingRegistrations(std::shared_ptr<AuthContext> context) : _context(std::move(context)) {}

    Task<void> Add(PendingRegistration entry, CancellationToken ct);
    Task<void> Remove(std::string code, CancellationToken ct);
    /// Makes the code this device's own; it supersedes every registration that was begun before it.
    Task<void> Adopt(std::string code, DateTime enteredAt, CancellationToken ct);

    /// Asks the platform about each entry, adopts the latest that was confirmed and drops those that never will be.
    /// Does nothing while the list is in use.
    Task<void> Settle(CancellationToken ct);

private:
    using List = std::vector<PendingRegistration>;

    struct Reading {
        std::optional<std::string> State;
        /// With fresh tokens, if reading took a refresh.
        PendingRegistration Entry;
    };

    Task<void> Edit(std::function<void(List&)> change, CancellationToken ct);
    Task<void> SettleEntries(CancellationToken ct);
    Task<Reading> ReadPendingStateAsync(PendingRegistration entry, CancellationToken ct);
    bool IsWorthKeeping(const Reading& reading) const;
    Task<void> TakeCode(std::string code, CancellationToken ct);

    std::shared_ptr<AuthContext> _context;
    AsyncSemaphore _pendingLock;
};

} // namespace ViviruZI::Platform
