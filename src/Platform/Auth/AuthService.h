#pragma once

#include "Platform/Services/IAuthService.h"

#include <memory>

namespace ViviruZI::inline Data {
class INetworkChecker;
} // namespace ViviruZI::inline Data

namespace ViviruZI::Platform {

class Account;
class DeviceCheck;
class GraphQLClient;
class PendingRegistrations;
class RegistrationFlow;
class SessionState;
class SignInGrants;
class StorageService;
class TokenManager;
class TokenRefresher;
struct AuthContext;
struct DeviceInfo;

/// The front of sign-in: it hands each operation to the part that knows it, and turns their exceptions into failures.
/// It has no state of its own; a sign-in is the pair in the token manager and the picture in the session state.
class AuthService final : public IAuthService, public std::enable_shared_from_this<AuthService> {
public:
    AuthService(std::shared_ptr<GraphQLClient> graphqlClient, std::shared_ptr<TokenManager> tokenManager,
                std::shared_ptr<StorageService> storageService, std::shared_ptr<SessionState> sessionState,
                std::shared_ptr<INetworkChecker> networkChecker, std::shared_ptr<DeviceInfo> deviceInfo,
                std::string appId, std::string appSecret, bool anonymousGroupNameEnabled = false);

    /// The platform refused to renew an anonymous session.
    Event<> AnonymousAccessEnded;

    /// For the GraphQL client, which this service owns in turn, so the callback does not keep the service alive.
    std::function<Task<bool>()> RefreshCallback();

    Task<Result<AuthInfo>> AuthenticateWithDemoAsync(CancellationToken ct = {}) override;
    Task<Result<AuthInfo>> AuthenticateWithCodeAsync(std::string code, CancellationToken ct = {},
                                                     std::function<void()> onWaitingForConfirmation = {}) override;
    Task<Result<AuthInfo>> AuthenticateWithAppCredentialAsync(CancellationToken ct = {}) override;
    Task<Result<AuthInfo>> CreateGroupTokenAsync(std::string userId = {}, CancellationToken ct = {}) override;
    Task<Result<>> RefreshTokenAsync(CancellationToken ct = {}) override;
    void RetireUserSession() override;
    Task<Result<>> AcceptTermsAsync(CancellationToken ct = {}) override;
    Task<Result<>> UpdateProfileAsync(std::string firstName, std::string lastName, CancellationToken ct = {}) override;
    Task<Result<UserData>> LoadCurrentUserAsync(CancellationToken ct = {}) override;
    Task<Result<DeviceData>> LoadCurrentDeviceAsync(CancellationToken ct = {}) override;
    Task<Result<SessionData>> LoadCurrentSessionAsync(CancellationToken ct = {}) override;
    Task<Result<std::string>> CreateSessionAsync(CancellationToken ct = {}) override;
    Task<Result<std::string>> CreateSessionAsync(std::string scenarioId, CancellationToken ct = {}) override;
    Task<Result<>> RequestLoginByEmailAsync(std::string email, std::string locale, std::string theme = {},
                                            CancellationToken ct = {}) override;
    Task<Result<>> UpdateSessionAsync(SessionEvent ev, CancellationToken ct = {}) override;
    Task<Result<DeviceData>> CheckDeviceRegistrationAsync(CancellationToken ct = {}) override;
    Task<void> ClearDeviceRegistrationAsync(CancellationToken ct = {}) override;
    Task<void> ResolvePendingRegistrationsAsync(CancellationToken ct = {}) override;
    Task<Result<>> CancelDeviceRegistrationAsync(CancellationToken ct = {}) override;
    bool IsRegisteringDevice() const override;
    bool HasRestorableSession() const override;
    bool HasStoredVerificationCode() const override;
    std::string DescribeCurrentToken() const override;

private:
    Task<Result<DeviceData>> SettleAndCheckDevice(CancellationToken ct);

    std::shared_ptr<AuthContext> _context;
    std::shared_ptr<Account> _account;
    std::shared_ptr<PendingRegistrations> _pending;
    std::shared_ptr<RegistrationFlow> _registration;
    std::shared_ptr<DeviceCheck> _deviceCheck;
    std::shared_ptr<SignInGrants> _signIn;
    std::shared_ptr<TokenRefresher> _refresher;
    Subscriptions _relays;
};

} // namespace ViviruZI::Platform
