/*
 * Fronts the auth service: it builds the parts around one shared AuthContext and passes each call
 * to the part that does the work. Most calls are wrapped in Guarded together with a log line and a
 * failure prefix, while the loads and session creation return the part's task directly. Events of
 * the token manager and the refresher are raised again as the service's own, so listeners need to
 * know only this class. It makes few decisions itself, mainly about what may happen while a device
 * is being registered.
 */
#include "Platform/Auth/AuthService.h"

#include "Core/Required.h"
#include "Core/Text/Numbers.h"
#include "Platform/Auth/Account.h"
#include "Platform/Auth/AuthQueries.h"
#include "Platform/Auth/Registration/DeviceCheck.h"
#include "Platform/Auth/Registration/PendingRegistrations.h"
#include "Platform/Auth/Registration/RegistrationFlow.h"
#include "Platform/Auth/SignInGrants.h"
#include "Platform/Auth/TokenRefresher.h"
#include "Platform/Internal/Guarded.h"

namespace ViviruZI::Platform {
namespace {

constexpr const char* AuthenticationFailed = "Authentication failed: ";

// Holds the service by value, which keeps it alive until the refresh ends. If the service is
// already gone the answer is false and nothing is sent.
Task<bool> Refresh(std::shared_ptr<AuthService> service)
{
    co_return service && (co_await service->RefreshTokenAsync()).IsSuccess;
}

template <class Enum>
std::string NameOrNone(const std::optional<Enum>& value)
{
    return value ? EnumName(*value) : "none";
}

} // namespace

AuthService::AuthService(std::shared_ptr<GraphQLClient> graphqlClient, std::shared_ptr<TokenManager> tokenManager,
                         std::shared_ptr<StorageService> storageService, std::shared_ptr<SessionState> sessionState,
                         std::shared_ptr<INetworkChecker> networkChecker, std::shared_ptr<DeviceInfo> deviceInfo,
                         std::string appId, std::string appSecret, bool anonymousGroupNameEnabled)
    : _context(std::make_shared<AuthContext>())
{
    // The context is filled before the parts are made, so that each of them receives it complete.
    _context->Api = Required(std::move(graphqlClient), "graphqlClient");
    _context->Tokens = Required(std::move(tokenManager), "tokenManager");
    _context->Storage = Required(std::move(storageService), "storageService");
    _context->Session = Required(std::move(sessionState), "sessionState");
    _context->Network = Required(std::move(networkChecker), "networkChecker");
    _context->Device = Required(std::move(deviceInfo), "deviceInfo");
    _context->CurrentSessionQuery =
        anonymousGroupNameEnabled ? Queries::CurrentSessionWithGroupName : Queries::CurrentSession;

    // The order matters: registration takes the account and the pending registrations, and sign-in
    // takes the registration. Moved up, a part would be handed a null pointer.
    _account = std::make_shared<Account>(_context);
    _pending = std::make_shared<PendingRegistrations>(_context);
    _registration = std::make_shared<RegistrationFlow>(_context, _account, _pending);
    _deviceCheck = std::make_shared<DeviceCheck>(_context);
    _signIn = std::make_shared<SignInGrants>(_context, _account, _registration, std::move(appId), std::move(appSecret));
    _refresher = std::make_shared<TokenRefresher>(_context);

    // The handlers capture this, so the subscriptions are kept in _relays, a member, and must not
    // outlive the service.
    _relays +=
        _context->Tokens->UserContextChanged.Subscribe([this](bool hasUser) { UserContextChanged.Raise(hasUser); });
    _relays += _refresher->AnonymousAccessEnded.Subscribe([this] { AnonymousAccessEnded.Raise(); });
}

// Captures a weak pointer, so whoever stores the callback does not keep the service alive. The
// service must already be owned by a shared_ptr when this is called: before that weak_from_this is
// empty, and the callback would return false for good.
std::function<Task<bool>()> AuthService::RefreshCallback()
{
    return [service = weak_from_this()] { return Refresh(service.lock()); };
}

Task<Result<AuthInfo>> AuthService::AuthenticateWithDemoAsync(CancellationToken ct)
{
    return Guarded(_signIn->WithDemo(ct), Logs::Plain, "Exception during DEMO authentication", AuthenticationFailed);
}

Task<Result<AuthInfo>> AuthService::AuthenticateWithCodeAsync(std::string code, CancellationToken ct,
                                                              std::function<void()> onWaitingForConfirmation)
{
    return Guarded(_signIn->WithCode(std::move(code), std::move(onWaitingForConfirmation), ct), Logs::Plain,
                   "Exception during CODE authentication", AuthenticationFailed);
}

Task<Result<AuthInfo>> AuthService::AuthenticateWithAppCredentialAsync(CancellationToken ct)
{
    return Guarded(_signIn->WithAppCredential(ct), Logs::Plain, "Exception during APP authentication",
                   AuthenticationFailed);
}

// Unlike the sign-ins above, it has a failure prefix of its own, since it concerns a token for one
// user of a group.
Task<Result<AuthInfo>> AuthService::CreateGroupTokenAsync(std::string userId, CancellationToken ct)
{
    return Guarded(_signIn->WithGroup(std::move(userId), ct), Logs::Plain, "Exception while creating GROUP token",
                   "Failed to create GROUP token: ");
}

Task<Result<>> AuthService::RefreshTokenAsync(CancellationToken ct)
{
    return Guarded(_refresher->Refresh(ct), Logs::Plain, "Exception during token refresh", "Token refresh failed: ");
}

// Does nothing without a user, so a token that speaks only for the device is not retired. Once the
// token counts as retired, HasSignedInUser is false, and with it HasRestorableSession.
void AuthService::RetireUserSession()
{
    if (_context->Tokens->HasUser())
        _context->Tokens->Retire();
}

Task<Result<>> AuthService::AcceptTermsAsync(CancellationToken ct)
{
    return Guarded(_account->AcceptTerms(ct), Logs::Plain, "Exception while accepting terms",
                   "Failed to accept terms: ");
}

Task<Result<>> AuthService::UpdateProfileAsync(std::string firstName, std::string lastName, CancellationToken ct)
{
    return Guarded(_account->UpdateProfile(std::move(firstName), std::move(lastName), ct), Logs::Plain,
                   "Exception while updating profile", "Failed to update profile: ");
}

// Not wrapped in Guarded, so the cancellation that LoadThroughCache rethrows reaches the caller as
// an exception.
Task<Result<UserData>> AuthService::LoadCurrentUserAsync(CancellationToken ct)
{
    return _account->LoadUser(ct);
}

Task<Result<DeviceData>> AuthService::LoadCurrentDeviceAsync(CancellationToken ct)
{
    return _account->LoadDevice(ct);
}

Task<Result<SessionData>> AuthService::LoadCurrentSessionAsync(CancellationToken ct)
{
    return _account->LoadSession(ct);
}

// Passes nullopt and not an empty string, because an empty id would still be sent as a scenario.
Task<Result<std::string>> AuthService::CreateSessionAsync(CancellationToken ct)
{
    return _account->CreateLaunchSession(std::nullopt, ct);
}

Task<Result<std::string>> AuthService::CreateSessionAsync(std::string scenarioId, CancellationToken ct)
{
    return _account->CreateLaunchSession(std::move(scenarioId), ct);
}

Task<Result<>> AuthService::RequestLoginByEmailAsync(std::string email, std::string locale, std::string theme,
                                                     CancellationToken ct)
{
    return Guarded(_account->RequestLoginByEmail(std::move(email), std::move(locale), std::move(theme), ct),
                   Logs::Plain, "Exception while requesting login email", "Failed to request login email: ");
}

Task<Result<>> AuthService::UpdateSessionAsync(SessionEvent ev, CancellationToken ct)
{
    return Guarded(_account->UpdateSession(ev, ct), Logs::Plain,
                   fmt::format("Exception while updating session ({})", ev), "Failed to update session: ");
}

// Settling and checking form one coroutine, so that a single guard covers an exception from either
// step.
Task<Result<DeviceData>> AuthService::CheckDeviceRegistrationAsync(CancellationToken ct)
{
    return Guarded(SettleAndCheckDevice(ct), Logs::Plain, "Exception during device registration check",
                   "Device check failed: ");
}

Task<void> AuthService::ClearDeviceRegistrationAsync(CancellationToken ct)
{
    return _deviceCheck->ClearRegistration(ct);
}

// While a registration is running this does nothing and returns a finished task, which leaves the
// pending registrations to that run. Otherwise they are settled.
Task<void> AuthService::ResolvePendingRegistrationsAsync(CancellationToken ct)
{
    return IsRegisteringDevice() ? CompletedTask() : _pending->Settle(ct);
}

Task<Result<>> AuthService::CancelDeviceRegistrationAsync(CancellationToken ct)
{
    return _registration->Cancel(ct);
}

bool AuthService::IsRegisteringDevice() const
{
    return _registration->IsRunning();
}

// Decided from the tokens alone, without a request. It takes both a user who has not left the
// device and a valid refresh token: a retired user gives false even if the refresh token is still
// good.
bool AuthService::HasRestorableSession() const
{
    return _context->HasSignedInUser() && _context->Tokens->IsRefreshTokenValid();
}

bool AuthService::HasStoredVerificationCode() const
{
    return _context->Storage->HasVerificationCode();
}

// Builds one line of key=value pairs for diagnosis. The tokens and the verification code do not
// appear in it: for the code it says only whether one is in memory and whether one is stored.
std::string AuthService::DescribeCurrentToken() const
{
    const TokenManager& tokens = *_context->Tokens;
    // Without claims a default set stands in, so the line can be built before any sign-in; an
    // empty device id is then shown as none.
    const TokenClaims claims = tokens.Claims().value_or(TokenClaims());
    return fmt::format("tokenRegistration={} tokenDeviceId={} tokenFrom={} tokenAge={:.0f}s user={} demo={} "
                       "sessionType={} refreshValid={} codeInMemory={} codeStored={}",
                       NameOrNone(claims.DeviceRegistration), claims.DeviceId.empty() ? "none" : claims.DeviceId,
                       tokens.LastSource(), (DateTime::UtcNow() - tokens.LastSetUtc()).count(),
                       BoolText(tokens.HasUser()), BoolText(claims.IsDemo), NameOrNone(claims.SessionType),
                       BoolText(tokens.IsRefreshTokenValid()), BoolText(!_context->Device->VerificationCode.empty()),
                       BoolText(HasStoredVerificationCode()));
}

// Settling comes first, so that the check runs on its outcome and not on registrations still open.
// During a running registration the first step is a no-op and the check follows at once.
Task<Result<DeviceData>> AuthService::SettleAndCheckDevice(CancellationToken ct)
{
    co_await ResolvePendingRegistrationsAsync(ct);
    co_return co_await _deviceCheck->Run(ct);
}

} // namespace ViviruZI::Platform
