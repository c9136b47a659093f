#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Data/Result.h"
#include "Platform/Records/DeviceResults.h"

#include <optional>
#include <string>

namespace ViviruZI::Platform {

/// The life of a shared device: its first screen, its record as the platform changes it, and its users' turns.
class IDeviceService {
public:
    virtual ~IDeviceService() = default;

    /// The old mode, the new one and the record. Not raised for a deregistration.
    Event<DeviceRegistration, DeviceRegistration, const DeviceData&> RegistrationChanged;
    /// After every poll that gave a record.
    Event<const DeviceData&> DeviceUpdated;
    Event<const DeviceData&> DeviceDeregistered;
    /// Polling has given up, with a message for the user.
    Event<const std::string&> PollingFailed;
    /// With the reason.
    Event<const std::string&> SignOutRequired;
    Event<> AnonymousLoginCompleted;
    Event<const std::string&> AnonymousLoginFailed;
    Event<const DeviceData&> GroupsChanged;
    /// The old membership and the new. Also raised whenever polling starts on a device that is in a cohort.
    Event<const std::optional<CohortDeviceData>&, const std::optional<CohortDeviceData>&> CohortChanged;
    /// A group member has left the device; true when they were anonymous.
    Event<bool> UserSignedOut;

    virtual const std::optional<DeviceData>& CurrentDevice() const = 0;
    virtual std::optional<DeviceRegistration> CurrentRegistration() const = 0;
    virtual bool IsPolling() const = 0;

    /// Decides the first screen, and starts polling on a registered device.
    virtual Task<DeviceStartupResult> CheckAndRestoreAsync(CancellationToken ct = {}) = 0;
    /// Restarts polling when it runs already.
    virtual void StartPolling(std::optional<DeviceData> device) = 0;
    virtual void StopPolling() = 0;
    /// When the answer is `ShowLogin`, the caller goes on to sign out through the platform client.
    virtual Task<SignOutResult> HandleSignOutAsync(CancellationToken ct = {}) = 0;
    virtual void NotifyAppResumed() = 0;
    /// Without a user id, signs in the group's anonymous user.
    virtual Task<Result<UserData>> LoginWithGroupUserAsync(std::string userId = {}, CancellationToken ct = {}) = 0;
};

} // namespace ViviruZI::Platform
