#pragma once

#include "Application/Presentation/Navigation/PresenterDependencies.h"
#include "Core/Async/Task.h"
#include "Data/Account/DeviceData.h"

namespace ViviruZI::Application {

class MenuSurface;

/// Turns what the platform reports unasked into navigation, banners and the clearing of a user's local data. It is the
/// only place where a platform event changes the screen.
class SDKEventRouter : public std::enable_shared_from_this<SDKEventRouter> {
public:
    SDKEventRouter(PresenterDependencies deps, std::shared_ptr<MenuSurface> menu);

    void Subscribe();

private:
    /// Handles the event from the main loop, once its sender has finished what it was doing.
    template <typename... Args, typename Handler>
    void Route(const Event<Args...>& event, Handler handler);

    void OnRegistrationChanged(DeviceRegistration oldMode, DeviceRegistration newMode, const DeviceData& device);
    void OnDeviceDeregistered(const DeviceData& device);
    void OnPollingFailed(const std::string& error);
    void OnSignOutRequired(const std::string& reason);
    void OnAnonymousAccessEnded();
    void OnAnonymousLoginCompleted();
    void OnAnonymousLoginFailed(const std::string& error);
    void OnGroupsChanged(const DeviceData& device);
    void OnCohortChanged(const std::optional<CohortDeviceData>& before, const std::optional<CohortDeviceData>& now);
    void OnNetworkChanged(bool isConnected);
    void OnConnectionProblemChanged();
    void OnSignedOut(bool wasAnonymous);

    Task<> SignOutAsync();

    PresenterDependencies _deps;
    std::shared_ptr<MenuSurface> _menu;
    Subscriptions _subscriptions;
};

} // namespace ViviruZI::Application
