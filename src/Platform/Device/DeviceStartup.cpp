/*
 * Works out which screen comes first: content, the group panel or the login. `Decide` asks for the
 * registration and hands over to one method per outcome, each of which ends in a
 * `DeviceStartupResult`. On the way the listener is told which device to remember and when to poll
 * it, and the session's user is emptied where nobody should count as signed in. Exceptions are not
 * caught here but pass to the caller.
 */
#include "Platform/Device/DeviceStartup.h"

#include "Core/Log.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

DeviceStartup::DeviceStartup(std::shared_ptr<IAuthService> authService, std::shared_ptr<INetworkChecker> networkChecker,
                             std::shared_ptr<SessionState> sessionState, Listener listener)
    : _authService(std::move(authService)),
      _networkChecker(std::move(networkChecker)),
      _sessionState(std::move(sessionState)),
      _listener(std::move(listener))
{
}

Task<DeviceStartupResult> DeviceStartup::Decide(CancellationToken ct)
{
    Log::Info(Logs::DeviceService, "Checking for registered device");
    const Result<DeviceData> check = co_await _authService->CheckDeviceRegistrationAsync(ct);
    // A failed check does not prove that the device is unregistered, so the stored registration is
    // not cleared on this path.
    if (!check.IsSuccess)
        co_return co_await HandleFailedCheckAsync(ct);
    const DeviceData& device = check.Value;
    if (device.Registration == DeviceRegistration::Unregistered)
        co_return co_await HandleUnregisteredStartupAsync(ct);

    // Done before the modes part ways, so the device is known even where polling does not start,
    // as when the anonymous token is refused.
    _listener.Remember(device);
    Log::Info(Logs::DeviceService, "Device found, mode={}", device.Registration);
    switch (device.Registration) {
    case DeviceRegistration::RegisteredTrainee: co_return co_await HandleTraineeStartupAsync(device, ct);
    case DeviceRegistration::RegisteredAnonymous: co_return co_await HandleAnonymousStartupAsync(device, ct);
    case DeviceRegistration::RegisteredGroup:
        // In group mode the member is still to be picked on the panel, so no earlier user may
        // remain.
        _sessionState->UpdateUser({});
        _listener.StartPolling(device);
        co_return DeviceStartupResult::GroupPanel(device);
    default:
        Log::Warning(Logs::DeviceService, "Unknown device mode: {}", device.Registration);
        co_return DeviceStartupResult::Login(fmt::format("Unknown device mode: {}", device.Registration));
    }
}

// Tries a restorable user first, and here an anonymous one will do. Failing that, a last known
// device in group mode can still show its panel, as that needs nobody signed in.
Task<DeviceStartupResult> DeviceStartup::HandleFailedCheckAsync(CancellationToken ct)
{
    Log::Info(Logs::DeviceService, "No registered device found");
    if (const auto user = co_await RestoreUser(ct))
        co_return DeviceStartupResult::Content({}, *user);

    const auto device = co_await LastKnownDevice(ct);
    if (!device || device->Registration != DeviceRegistration::RegisteredGroup)
        co_return DeviceStartupResult::Login();
    // Remembered but not polled: `DeviceService` starts polling once the network is back.
    _listener.Remember(*device);
    _sessionState->UpdateUser({});
    Log::Info(Logs::DeviceService, "offline with a cached GROUP device — showing group panel");
    co_return DeviceStartupResult::GroupPanel(*device);
}

Task<DeviceStartupResult> DeviceStartup::HandleUnregisteredStartupAsync(CancellationToken ct)
{
    Log::Info(Logs::DeviceService, "Device UNREGISTERED, clearing registration");
    co_await _authService->ClearDeviceRegistrationAsync(ct);
    const auto user = co_await RestoreUser(ct);
    // An anonymous user is turned away, since the device registration behind such a session is
    // gone.
    co_return user && !user->IsAnonymous ? DeviceStartupResult::Content({}, *user) : DeviceStartupResult::Login();
}

Task<DeviceStartupResult> DeviceStartup::HandleTraineeStartupAsync(DeviceData device, CancellationToken ct)
{
    Log::Info(Logs::DeviceService, "TRAINEE mode — checking for valid user session");
    // Starts before the user is looked up, so the device is polled even if this ends at the login
    // screen.
    _listener.StartPolling(device);
    if (const auto user = co_await RestoreUser(ct); user && !user->IsAnonymous)
        co_return DeviceStartupResult::Content(device, *user);
    // Also reached when the restored user is anonymous, who must not stay in the session in
    // trainee mode.
    _sessionState->UpdateUser({});
    co_return DeviceStartupResult::Login();
}

Task<DeviceStartupResult> DeviceStartup::HandleAnonymousStartupAsync(DeviceData device, CancellationToken ct)
{
    Log::Info(Logs::DeviceService, "ANONYMOUS mode — creating group token");
    if (const auto grant = co_await _authService->CreateGroupTokenAsync({}, ct); !grant.IsSuccess) {
        Log::Warning(Logs::DeviceService, "ANONYMOUS group token failed: {}", grant.Error);
        // Leaves before polling starts. Once a token was granted, polling starts whether or not
        // the user can be loaded.
        co_return DeviceStartupResult::Login(grant.Error);
    }
    const auto user = co_await _authService->LoadCurrentUserAsync(ct);
    _listener.StartPolling(device);
    if (user.IsSuccess)
        co_return DeviceStartupResult::Content(device, user.Value);
    Log::Warning(Logs::DeviceService, "ANONYMOUS QueryCurrentUser failed → ShowLogin");
    co_return DeviceStartupResult::Login();
}

// No session and a failed load give the same empty answer; the error text is dropped.
Task<std::optional<UserData>> DeviceStartup::RestoreUser(CancellationToken ct)
{
    if (!_authService->HasRestorableSession())
        co_return std::nullopt;
    const auto user = co_await _authService->LoadCurrentUserAsync(ct);
    co_return user.IsSuccess ? std::optional(user.Value) : std::nullopt;
}

// With nobody signed in no session was restored, so a registered device that is offline reads its cache here.
Task<std::optional<DeviceData>> DeviceStartup::LastKnownDevice(CancellationToken ct)
{
    // The cache is read only with no device in the session, no network and a stored verification
    // code. If one of these is missing, say because the device is online, the session's own answer
    // is returned, which may be empty.
    if (_sessionState->Device() || _networkChecker->IsConnected() || !_authService->HasStoredVerificationCode())
        co_return _sessionState->Device();
    const auto cached = co_await _authService->LoadCurrentDeviceAsync(ct);
    co_return cached.IsSuccess ? std::optional(cached.Value) : std::nullopt;
}

} // namespace ViviruZI::Platform
