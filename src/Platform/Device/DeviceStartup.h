/*
 * Declares the one-time decision about the first screen. `Decide` is the single entry, and the
 * private methods are its branches and lookups. Effects on the owner go through the two callbacks,
 * so this class needs no knowledge of `DeviceService`.
 */
#pragma once

#include "Data/Services/INetworkChecker.h"
#include "Platform/Records/DeviceResults.h"
#include "Platform/Services/IAuthService.h"
#include "Platform/SessionState.h"

#include <functional>
#include <memory>

namespace ViviruZI::Platform {

/// Decides the first screen, from the device's registration and from who is signed in.
class DeviceStartup : public std::enable_shared_from_this<DeviceStartup> {
public:
    // Both callbacks are called without a check, so both have to be set; an empty `std::function`
    // throws when called.
    struct Listener {
        std::function<void(const DeviceData&)> Remember;
        std::function<void(const DeviceData&)> StartPolling;
    };

    DeviceStartup(std::shared_ptr<IAuthService> authService, std::shared_ptr<INetworkChecker> networkChecker,
                  std::shared_ptr<SessionState> sessionState, Listener listener);

    Task<DeviceStartupResult> Decide(CancellationToken ct);

private:
    Task<DeviceStartupResult> HandleFailedCheckAsync(CancellationToken ct);
    Task<DeviceStartupResult> HandleUnregisteredStartupAsync(CancellationToken ct);
    // The device comes by value, so the coroutine keeps its own copy across its awaits.
    Task<DeviceStartupResult> HandleTraineeStartupAsync(DeviceData device, CancellationToken ct);
    Task<DeviceStartupResult> HandleAnonymousStartupAsync(DeviceData device, CancellationToken ct);
    Task<std::optional<UserData>> RestoreUser(CancellationToken ct);
    Task<std::optional<DeviceData>> LastKnownDevice(CancellationToken ct);

    std::shared_ptr<IAuthService> _authService;
    std::shared_ptr<INetworkChecker> _networkChecker;
    std::shared_ptr<SessionState> _sessionState;
    Listener _listener;
};

} // namespace ViviruZI::Platform
