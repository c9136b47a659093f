#pragma once

#include "TestPanel.h"

#include "Core/Async/Task.h"
#include "Core/Subscription.h"
#include "Data/Account/DeviceData.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Platform/Records/AuthInfo.h"

#include <optional>

namespace ViviruZI::Application {
class AppBootstrap;
}

namespace ViviruZI::DevTools {

class ContentPanel;
class DeviceRegPanel;
class GroupUsersPanel;
class LoginPanel;

/// A plain screen for exercising the platform layer without the product's screens: once the bootstrap has published
/// the platform client it asks the device service for the first screen, walks through the sign-in roads (demo,
/// application credential, code, device registration, group member) to the content panel, and follows the device
/// service's events.
class TestUI : public Engine::Component {
public:
    static constexpr const char* NodeName = "Test UI";

    explicit TestUI(Engine::Handle<Application::AppBootstrap> bootstrap);

    /// Null until the bootstrap has published it.
    std::shared_ptr<Platform::PlatformClient> Platform() const;

private:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    Task<> StartUpAsync();
    void BuildLayout();
    Task<> PerformStartupCheck();
    void SubscribeToDeviceEvents();
    void UnsubscribeFromDeviceEvents();

    void SetStatus(const std::string& text);
    void UpdateNetworkStatus(bool isConnected);
    void ClearPanels();
    void ShowLogin();
    void ShowGroupUsers(const DeviceData& device);
    void ShowContent();
    void ShowDeviceReg(const Platform::AuthInfo& authInfo);
    void ShowDeviceRegWaiting(const DeviceData& device);

    void OnLoginSuccess(const Platform::AuthInfo& authInfo);
    void OnDeviceModeResolved(DeviceRegistration mode, const DeviceData& device);
    void OnRegistrationChanged(DeviceRegistration previous, DeviceRegistration current, const DeviceData& device);
    void OnGroupLoginSuccess();
    void OnAnonymousLoginCompleted();
    void OnAnonymousLoginFailed(const std::string& error);
    void OnPollingFailed(const std::string& message);
    void OnSignOutRequired(const std::string& reason);
    void OnGroupsChanged(const DeviceData& device);
    Task<> OnSignOut();
    Task<> OnDeviceDeregistered();

    Engine::Handle<Application::AppBootstrap> _bootstrap;
    Ref<> _root;
    Ref<> _panelContainer;
    std::shared_ptr<LoginPanel> _loginPanel;
    std::shared_ptr<DeviceRegPanel> _deviceRegPanel;
    std::shared_ptr<GroupUsersPanel> _groupUsersPanel;
    std::shared_ptr<ContentPanel> _contentPanel;
    Ref<Label> _statusLabel;
    Ref<Label> _networkStatusLabel;
    /// The mode last learned here; read only when the device is deregistered.
    std::optional<DeviceRegistration> _lastDeviceMode;
    Subscription _network;
    Subscriptions _deviceEvents;
};

} // namespace ViviruZI::DevTools
