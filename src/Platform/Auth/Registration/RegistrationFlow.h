#pragma once

#include "Platform/Auth/AuthContext.h"

#include <functional>

namespace ViviruZI::Platform {

class Account;
class PendingRegistrations;

/// Registers this device after a code has opened a registration session, waiting for an administrator if need be.
/// A device that is registered already keeps working under its old registration until the new one is confirmed.
class RegistrationFlow : public std::enable_shared_from_this<RegistrationFlow> {
public:
    static constexpr auto DefaultConfirmationWindow = std::chrono::minutes(10);
    static constexpr auto ConfirmationPoll = std::chrono::milliseconds(3000);

    RegistrationFlow(std::shared_ptr<AuthContext> context, std::shared_ptr<Account> account,
                     std::shared_ptr<PendingRegistrations> pending);

    bool IsRunning() const { return _registeringDevice; }

    /// Expects the code's tokens in the token manager; `prior` is what that held before.
    Task<Result<AuthInfo>> HandleDeviceRegistrationAsync(SessionData session,
                                                         std::function<void()> onWaitingForConfirmation,
                                                         TokenData prior, CancellationToken ct);

    /// Closes the session on the platform; the flow notices at its next poll.
    Task<Result<>> Cancel(CancellationToken ct);

private:
    Task<void> BeginFirstRegistration(std::string code, CancellationToken ct);
    void KeepCurrentRegistration(const TokenData& prior);
    Task<SessionData> AwaitConfirmation(SessionData session, DateTime deadline, CancellationToken ct);
    Task<void> Abandon(std::string code, std::string state, bool isReRegistration, CancellationToken ct);
    Task<Result<AuthInfo>> SignInAsDevice(SessionData session, CancellationToken ct);

    std::shared_ptr<AuthContext> _context;
    std::shared_ptr<Account> _account;
    std::shared_ptr<PendingRegistrations> _pending;
    bool _registeringDevice = false;
    std::string _waitingRegistrationToken;
};

} // namespace ViviruZI::Platform
