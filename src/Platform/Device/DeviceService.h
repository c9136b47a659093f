/*
 * Declares the service that owns the device record and offers it to the rest of the program
 * through `IDeviceService`. Public calls start, stop and query, while the private ones are steps
 * of a poll, a login or a reaction to the network. The poller and the startup are parts it creates
 * itself and talks to through callbacks; the other three services are passed in and shared.
 */
#pragma once

#include "Core/Time/DateTime.h"
#include "Platform/Services/IDeviceService.h"

#include <memory>

namespace ViviruZI::inline Data {
// Has to name the same inline namespace as the definition, or this would declare a second,
// unrelated type.
class INetworkChecker;
} // namespace ViviruZI::inline Data

namespace ViviruZI::Platform {

class DevicePoller;
class DeviceStartup;
class IAuthService;
class SessionState;

/// Keeps the device's record, and turns the differences between one poll and the next into events.
class DeviceService final : public IDeviceService, public std::enable_shared_from_this<DeviceService> {
public:
    DeviceService(std::shared_ptr<IAuthService> authService, std::shared_ptr<INetworkChecker> networkChecker,
                  std::shared_ptr<SessionState> sessionState);
    ~DeviceService() override;

    const std::optional<DeviceData>& CurrentDevice() const override;
    std::optional<DeviceRegistration> CurrentRegistration() const override;
    bool IsPolling() const override;
    Task<DeviceStartupResult> CheckAndRestoreAsync(CancellationToken ct = {}) override;
    // An empty device is logged and ignored, and polling stays as it was.
    void StartPolling(std::optional<DeviceData> device) override;
    void StopPolling() override;
    Task<SignOutResult> HandleSignOutAsync(CancellationToken ct = {}) override;
    void NotifyAppResumed() override;
    Task<Result<UserData>> LoginWithGroupUserAsync(std::string userId = {}, CancellationToken ct = {}) override;

private:
    void Remember(const DeviceData& device);
    void OnConnectivityChanged(bool online);
    Task<void> ApplyPoll(DeviceData device, CancellationToken ct);
    void AnnounceCohort(const DeviceData& previous, const DeviceData& device);
    void HandleDeregistration(const DeviceData& previous, DeviceRegistration previousMode, const DeviceData& device);
    Task<void> HandleAnonymousAutoLoginAsync(CancellationToken ct);
    Task<Result<UserData>> SignInGroupUser(std::string userId, CancellationToken ct);
    std::string ModeText() const;

    std::shared_ptr<IAuthService> _authService;
    std::shared_ptr<INetworkChecker> _networkChecker;
    std::shared_ptr<SessionState> _sessionState;
    std::shared_ptr<DevicePoller> _poller;
    std::shared_ptr<DeviceStartup> _startup;
    // Can be newer than `_lastKnownMode` for a moment, during a poll and after a group sign-out.
    std::optional<DeviceData> _currentDevice;
    std::optional<DeviceRegistration> _lastKnownMode;
    DateTime _registeredSinceUtc;
    // Last in the list and so destroyed first, while the fields that its handler reads still
    // exist.
    Subscription _connectivity;
};

} // namespace ViviruZI::Platform
