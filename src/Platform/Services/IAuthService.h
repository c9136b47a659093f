#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Data/Result.h"
#include "Platform/Records/AuthInfo.h"

#include <functional>
#include <string>

namespace ViviruZI::Platform {

/// Sign-in, the account, and the registration of a shared device. A cancelled sign-in completes with a failure.
class IAuthService {
public:
    virtual ~IAuthService() = default;

    /// Raised when the token comes to speak for a user, or ceases to.
    Event<bool> UserContextChanged;

    virtual Task<Result<AuthInfo>> AuthenticateWithDemoAsync(CancellationToken ct = {}) = 0;
    /// The callback runs when the code registers this device and an administrator has yet to confirm that.
    virtual Task<Result<AuthInfo>> AuthenticateWithCodeAsync(std::string code, CancellationToken ct = {},
                                                             std::function<void()> onWaitingForConfirmation = {}) = 0;
    virtual Task<Result<AuthInfo>> AuthenticateWithAppCredentialAsync(CancellationToken ct = {}) = 0;
    /// Signs in a member of the device's groups or, without a user id, its anonymous user.
    virtual Task<Result<AuthInfo>> CreateGroupTokenAsync(std::string userId = {}, CancellationToken ct = {}) = 0;
    virtual Task<Result<>> RefreshTokenAsync(CancellationToken ct = {}) = 0;
    /// Makes sure that the signed-in user is not restored, while their token goes on serving the device's requests.
    virtual void RetireUserSession() = 0;

    virtual Task<Result<>> AcceptTermsAsync(CancellationToken ct = {}) = 0;
    virtual Task<Result<>> UpdateProfileAsync(std::string firstName, std::string lastName,
                                              CancellationToken ct = {}) = 0;
    /// The user and the device come from the disk cache when the platform cannot be asked.
    virtual Task<Result<UserData>> LoadCurrentUserAsync(CancellationToken ct = {}) = 0;
    virtual Task<Result<DeviceData>> LoadCurrentDeviceAsync(CancellationToken ct = {}) = 0;
    virtual Task<Result<SessionData>> LoadCurrentSessionAsync(CancellationToken ct = {}) = 0;
    /// Gives the code with which another device opens the session.
    virtual Task<Result<std::string>> CreateSessionAsync(CancellationToken ct = {}) = 0;
    virtual Task<Result<std::string>> CreateSessionAsync(std::string scenarioId, CancellationToken ct = {}) = 0;
    virtual Task<Result<>> RequestLoginByEmailAsync(std::string email, std::string locale, std::string theme = {},
                                                    CancellationToken ct = {}) = 0;
    virtual Task<Result<>> UpdateSessionAsync(SessionEvent ev, CancellationToken ct = {}) = 0;

    /// Signs the device in with its stored verification code, recovering a registration that the platform has lost.
    virtual Task<Result<DeviceData>> CheckDeviceRegistrationAsync(CancellationToken ct = {}) = 0;
    virtual Task<void> ClearDeviceRegistrationAsync(CancellationToken ct = {}) = 0;
    /// Adopts a registration that was confirmed after the application had stopped waiting for it.
    virtual Task<void> ResolvePendingRegistrationsAsync(CancellationToken ct = {}) = 0;
    /// Closes the registration that waits for confirmation, if there is one.
    virtual Task<Result<>> CancelDeviceRegistrationAsync(CancellationToken ct = {}) = 0;
    virtual bool IsRegisteringDevice() const = 0;

    /// A user is signed in and the refresh token is good; the access token may have expired.
    virtual bool HasRestorableSession() const = 0;
    virtual bool HasStoredVerificationCode() const = 0;
    /// Facts about the token for a log line, without the token.
    virtual std::string DescribeCurrentToken() const = 0;
};

} // namespace ViviruZI::Platform
