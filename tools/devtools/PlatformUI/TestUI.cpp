/*
 * Drives the platform test screen: it builds a status line, a network badge and one panel
 * container, waits until the bootstrap publishes the platform client, and lets the device
 * service's answer choose the first panel. Panels report back through callbacks and the device
 * service through events; their handlers set the status and usually swap the panel through the
 * Show methods, which remove the old one first. The layout has to exist before the start-up
 * coroutine runs, and the device events are subscribed before the first check. The callbacks
 * capture `this`, so teardown drops subscriptions and panels before it stops the polling.
 */
#include "TestUI.h"

#include "ContentPanel.h"
#include "DeviceRegPanel.h"
#include "GroupUsersPanel.h"
#include "LoginPanel.h"

#include "Application/Bootstrap/AppBootstrap.h"
#include "Core/Async/Waits.h"
#include "Core/Json/EnumTable.h"
#include "Data/Services/INetworkChecker.h"
#include "Engine/Device/Screen.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Headset/Headset.h"
#include "Engine/Scene/Node.h"
#include "Platform/PlatformClient.h"
#include "Platform/Services/IAuthService.h"
#include "Platform/Services/IContentService.h"
#include "Platform/Services/IDeviceService.h"
#include "Toolkit/Panels/Document.h"
#include "UI/Utils/ScreenMetrics.h"
#include "Utils/DeviceDetect.h"

#include <fmt/format.h>

namespace ViviruZI::DevTools {

using namespace Platform;
using Toolkit::PanelSettings;
using Toolkit::Vec2;

TestUI::TestUI(Engine::Handle<Application::AppBootstrap> bootstrap) : _bootstrap(std::move(bootstrap)) {}

std::shared_ptr<PlatformClient> TestUI::Platform() const
{
    // A bootstrap handle that tests false gives null as well, so the pause and destroy hooks can
    // run before the platform exists and need only test the result.
    return _bootstrap ? _bootstrap->GetPlatform() : nullptr;
}

void TestUI::Start()
{
    BuildLayout();
    StartUpAsync().Forget();
}

Task<> TestUI::StartUpAsync()
{
    // Tests once a frame. A failure reported by the bootstrap ends the coroutine with its detail
    // on the status line; no event is subscribed then and no panel appears.
    while (!Platform()) {
        if (_bootstrap && _bootstrap->Failure()) {
            SetStatus("Platform failed to start: " + _bootstrap->Failure()->Detail);
            co_return;
        }
        co_await NextFrame(DestroyToken());
    }
    const auto platform = Platform();
    // Subscribed before the current state is read, so that a change between the two steps is not
    // lost. The direct call that follows gives the badge its first text.
    _network = platform->Network()->OnConnectivityChanged.Subscribe(
        [this](bool isConnected) { UpdateNetworkStatus(isConnected); });
    UpdateNetworkStatus(platform->Network()->IsConnected());
    SubscribeToDeviceEvents();
    co_await PerformStartupCheck();
}

void TestUI::BuildLayout()
{
    Engine::Node& node = GetNode();
    const bool isInWorld = Engine::Headset::Current() != nullptr;
    // A headset takes precedence over the tablet test. `World` takes layout units per metre first:
    // a layout 1100 units wide would get 1100 / 2.2 = 500, which makes it 2.2 m across.
    const Vec2 size = isInWorld                         ? UI::ScreenMetrics::VRLayer
                      : Utils::DeviceDetect::IsTablet() ? UI::ScreenMetrics::Tablet
                                                        : UI::ScreenMetrics::Phone;
    // In a headset, 2.2 m wide and 1.6 m ahead, in a grey room.
    const auto settings = isInWorld ? PanelSettings::World(size.x / 2.2f, size) : PanelSettings::ScaledScreen(size, 0);
    if (isInWorld) {
        Engine::Camera::Main()->SetBackgroundColor({0.27f, 0.29f, 0.34f, 1});
        node.SetPosition(Engine::Camera::Main()->GetNode().Position() + Engine::Vec3(0, 0, 1.6f));
    }
    _root = node.Add<Toolkit::Document>(settings).Root();
    _root->Style().Parse("background-color: rgb(236, 238, 242); color: black");

    // Clear of the cut-outs and system bars, as the screen reports them.
    float left = 0, top = 0, right = 0, bottom = 0;
    // Screen pixels are divided by the panel's scale to give layout units. On a screen 1080 pixels
    // wide with a safe area from 90 to 1080 and a scale of 3, left is 90 / 3 = 30 and right is 0,
    // so the paddings become 30 and the minimum of 20. In a headset all four stay 0 and the
    // minimum applies.
    if (!isInWorld) {
        const auto& screen = Engine::Screen::Current();
        const auto safe = screen.SafeArea();
        const float scale = settings.ScaleOn(Vec2(screen.Width(), screen.Height()));
        left = safe.X / scale;
        top = safe.Y / scale;
        right = (static_cast<float>(screen.Width()) - safe.Right()) / scale;
        bottom = (static_cast<float>(screen.Height()) - safe.Bottom()) / scale;
    }
    _root->Style()
        .SetPaddingTop(std::max(20.0f, top))
        .SetPaddingLeft(std::max(20.0f, left))
        .SetPaddingRight(std::max(20.0f, right))
        .SetPaddingBottom(std::max(20.0f, bottom));

    const auto title = _root->Add<Label>("ViviruZI Test UI");
    title->Style().Parse("font-size: 24px; font-weight: bold; margin-bottom: 10px");
    _networkStatusLabel =
        _root->Add<Label>()
            .WithName("network-status")
            .WithStyle("font-size: 14px; font-weight: bold; padding: 5px 0 5px 10px; align-self: flex-start; "
                       "background-color: rgb(40, 44, 52); border-radius: 4px; padding-right: 10px");
    // Stays hidden until the first connectivity state is known, so the badge never shows empty.
    _networkStatusLabel->SetDisplayed(false);
    _statusLabel = _root->Add<Label>("Waiting for platform...").WithName("test-status");
    // Failure details and service messages end up here, and have to show as they are, without
    // being read as markup.
    _statusLabel->SetRichText(false);
    _statusLabel->Style().Parse("color: black; margin: 6px 0 10px 0");
    _panelContainer = _root->Add().WithName("test-panel").WithStyle("flex-grow: 1; flex-basis: 0");
}

void TestUI::UpdateNetworkStatus(bool isConnected)
{
    if (!_networkStatusLabel)
        return;
    _networkStatusLabel->SetDisplayed(true);
    _networkStatusLabel->SetText(isConnected ? "● Online" : "● Offline");
    _networkStatusLabel->Style().SetColor(isConnected ? Engine::Color{0, 1, 0, 1} : Engine::Color{1, 0, 0, 1});
}

void TestUI::SetStatus(const std::string& text)
{
    if (_statusLabel)
        _statusLabel->SetText(text);
}

Task<> TestUI::PerformStartupCheck()
{
    SetStatus("Checking for registered device...");
    const auto result = co_await Platform()->Device()->CheckAndRestoreAsync(DestroyToken());
    if (result.Device)
        _lastDeviceMode = result.Device->Registration;
    // Only `ShowGroupPanel` dereferences the device, so that action has to come with one; for the
    // other two it may be empty.
    switch (result.Action) {
    case StartupAction::ShowLogin:
        SetStatus("Ready");
        ShowLogin();
        break;
    case StartupAction::ShowContent:
        SetStatus("Session restored");
        ShowContent();
        break;
    case StartupAction::ShowGroupPanel:
        SetStatus("GROUP mode — select user");
        ShowGroupUsers(*result.Device);
        break;
    }
}

void TestUI::SubscribeToDeviceEvents()
{
    const auto& device = *Platform()->Device();
    // Every subscription is collected in `_deviceEvents`, so that one `Clear` drops them all.
    // Calling this twice without a `Clear` between would run each handler twice for an event.
    _deviceEvents += device.RegistrationChanged.Subscribe(
        [this](DeviceRegistration previous, DeviceRegistration current, const DeviceData& changed) {
            OnRegistrationChanged(previous, current, changed);
        });
    _deviceEvents +=
        device.DeviceDeregistered.Subscribe([this](const DeviceData&) { OnDeviceDeregistered().Forget(); });
    _deviceEvents += device.PollingFailed.Subscribe([this](const std::string& message) { OnPollingFailed(message); });
    _deviceEvents += device.SignOutRequired.Subscribe([this](const std::string& reason) { OnSignOutRequired(reason); });
    _deviceEvents += device.AnonymousLoginCompleted.Subscribe([this] { OnAnonymousLoginCompleted(); });
    _deviceEvents +=
        device.AnonymousLoginFailed.Subscribe([this](const std::string& error) { OnAnonymousLoginFailed(error); });
    _deviceEvents += device.GroupsChanged.Subscribe([this](const DeviceData& changed) { OnGroupsChanged(changed); });
}

void TestUI::UnsubscribeFromDeviceEvents()
{
    _deviceEvents.Clear();
}

void TestUI::OnDestroy()
{
    // Subscriptions and panels go first, so that nothing raised while polling stops can reach a
    // screen that is being destroyed. The platform is null here if the bootstrap never published
    // it.
    _network = {};
    UnsubscribeFromDeviceEvents();
    ClearPanels();
    if (const auto platform = Platform()) {
        platform->Device()->StopPolling();
        platform->Content()->StopPolling();
    }
}

void TestUI::OnApplicationPause(bool paused)
{
    // Only the return from a pause is passed on, and only once there is a platform to tell.
    if (const auto platform = Platform(); !paused && platform)
        platform->Device()->NotifyAppResumed();
}

void TestUI::ClearPanels()
{
    // `Remove` comes before the reset because a running request may hold its own reference to the
    // panel. Resetting alone would then leave the panel on screen, and able to call back, until
    // that request ended.
    for (TestPanel* panel : std::initializer_list<TestPanel*>{_loginPanel.get(), _deviceRegPanel.get(),
                                                              _groupUsersPanel.get(), _contentPanel.get()})
        if (panel)
            panel->Remove();
    _loginPanel.reset();
    _deviceRegPanel.reset();
    _groupUsersPanel.reset();
    _contentPanel.reset();
}

void TestUI::ShowLogin()
{
    ClearPanels();
    _loginPanel = std::make_shared<LoginPanel>(
        Platform(), _panelContainer, [this](const AuthInfo& authInfo) { OnLoginSuccess(authInfo); },
        [this](const std::string& text) { SetStatus(text); });
}

void TestUI::ShowGroupUsers(const DeviceData& device)
{
    ClearPanels();
    _groupUsersPanel = std::make_shared<GroupUsersPanel>(
        Platform(), _panelContainer, device, [this] { OnGroupLoginSuccess(); },
        [this](const std::string& text) { SetStatus(text); });
}

void TestUI::ShowContent()
{
    ClearPanels();
    Platform()->Content()->StartPolling();
    _contentPanel = std::make_shared<ContentPanel>(
        Platform(), _panelContainer, [this](const std::string& text) { SetStatus(text); },
        [this] { OnSignOut().Forget(); });
    // Opened only after `make_shared` has returned, so the panel is already owned by a
    // `shared_ptr` and stored in `_contentPanel` when its work begins.
    _contentPanel->Open();
}

void TestUI::ShowDeviceReg(const AuthInfo& authInfo)
{
    ClearPanels();
    _deviceRegPanel = std::make_shared<DeviceRegPanel>(
        Platform(), _panelContainer, authInfo,
        [this](DeviceRegistration mode, const DeviceData& device) { OnDeviceModeResolved(mode, device); },
        [this](const std::string& text) { SetStatus(text); });
}

void TestUI::ShowDeviceRegWaiting(const DeviceData& device)
{
    // Wraps the device in the sign-in record that the registration panel expects, so that waiting
    // for an administrator reuses the panel shown after a device registration sign-in.
    ShowDeviceReg(
        {.SessionType = SessionType::DeviceRegistration, .AccessMode = AccessMode::Permanent, .Device = device});
}

void TestUI::OnLoginSuccess(const AuthInfo& authInfo)
{
    // Only a device registration session needs a further step; all other session types go straight
    // to the content.
    if (authInfo.SessionType == SessionType::DeviceRegistration)
        ShowDeviceReg(authInfo);
    else
        ShowContent();
}

void TestUI::OnDeviceModeResolved(DeviceRegistration mode, const DeviceData& device)
{
    _lastDeviceMode = mode;
    // Polling starts whatever the mode, so that a later change made by the administrator arrives
    // through the device events, also while the screen is still waiting as unregistered.
    Platform()->Device()->StartPolling(device);
    switch (mode) {
    case DeviceRegistration::RegisteredTrainee:
        SetStatus("TRAINEE mode — please log in");
        ShowLogin();
        return;
    case DeviceRegistration::RegisteredAnonymous:
        // The device service signs in by itself, and tells how that went.
        SetStatus("ANONYMOUS mode — authenticating...");
        return;
    case DeviceRegistration::RegisteredGroup:
        SetStatus("GROUP mode — select user");
        ShowGroupUsers(device);
        return;
    case DeviceRegistration::Unregistered:
        SetStatus("Waiting for admin configuration...");
        ShowDeviceRegWaiting(device);
        return;
    }
    // Reached only by a value outside the four cases, each of which returns.
    SetStatus(fmt::format("Unknown device mode: {}", mode));
    ShowLogin();
}

void TestUI::OnRegistrationChanged(DeviceRegistration previous, DeviceRegistration current, const DeviceData& device)
{
    _lastDeviceMode = current;
    SetStatus(fmt::format("Device mode changed: {} → {}", previous, current));
    // Stopped for every new mode, since the content shown belongs to the previous one.
    // `ShowContent` starts it again after the next sign-in.
    Platform()->Content()->StopPolling();
    switch (current) {
    case DeviceRegistration::RegisteredGroup:
        SetStatus("GROUP mode — select user");
        ShowGroupUsers(device);
        return;
    // The current panel stays until the anonymous login completes or fails; those two handlers
    // replace it with the content or the login.
    case DeviceRegistration::RegisteredAnonymous: SetStatus("ANONYMOUS mode — authenticating..."); return;
    case DeviceRegistration::RegisteredTrainee:
        SetStatus("TRAINEE mode — please log in");
        ShowLogin();
        return;
    case DeviceRegistration::Unregistered: break;
    }
    SetStatus(fmt::format("Unknown device mode: {}", current));
    ShowLogin();
}

void TestUI::OnGroupLoginSuccess()
{
    ShowContent();
}

void TestUI::OnAnonymousLoginCompleted()
{
    SetStatus("ANONYMOUS mode — ready");
    ShowContent();
}

void TestUI::OnAnonymousLoginFailed(const std::string& error)
{
    SetStatus("Anonymous login failed: " + error);
    ShowLogin();
}

void TestUI::OnPollingFailed(const std::string& message)
{
    SetStatus(message);
    ShowLogin();
}

void TestUI::OnSignOutRequired(const std::string& reason)
{
    // Shows the reason while the sign-out runs; `OnSignOut` overwrites it with its own text when
    // it is done.
    SetStatus(reason);
    OnSignOut().Forget();
}

void TestUI::OnGroupsChanged(const DeviceData& device)
{
    // Group data matters only to the group selection, so in any other mode the event is ignored.
    // Otherwise the panel is rebuilt from the new device data instead of being patched.
    if (Platform()->Device()->CurrentRegistration() != DeviceRegistration::RegisteredGroup)
        return;
    SetStatus("Groups changed — updating selection");
    ShowGroupUsers(device);
}

Task<> TestUI::OnSignOut()
{
    const auto platform = Platform();
    platform->Content()->StopPolling();
    // Asked before `SignOut`, because the answer decides where the user lands: a group device
    // returns to its user selection, anything else goes to the login. Content polling is already
    // stopped, so it does not run on during the wait.
    const auto result = co_await platform->Device()->HandleSignOutAsync(DestroyToken());
    platform->SignOut();
    if (result.Action == SignOutAction::ShowGroupSelection && result.Device) {
        SetStatus("Returning to group selection...");
        ShowGroupUsers(*result.Device);
        co_return;
    }
    SetStatus("Please log in");
    ShowLogin();
}

Task<> TestUI::OnDeviceDeregistered()
{
    const auto platform = Platform();
    platform->Content()->StopPolling();
    co_await platform->Auth()->ClearDeviceRegistrationAsync(DestroyToken());
    // Reads and clears the mode in one step. A second deregistration with no new mode learned in
    // between therefore finds it empty and takes the plain sign-out road.
    const auto mode = std::exchange(_lastDeviceMode, std::nullopt);
    if (mode == DeviceRegistration::RegisteredTrainee) {
        // A trainee signed in with a personal account, which may still be valid without the
        // device. If the user loads, the current panel stays and no sign-out follows; if not,
        // control falls through to the sign-out below.
        const auto user = co_await platform->Auth()->LoadCurrentUserAsync(DestroyToken());
        if (user.IsSuccess) {
            SetStatus("Device de-registered, continuing as regular user");
            co_return;
        }
    }
    platform->SignOut();
    SetStatus("Device de-registered, please log in");
    ShowLogin();
    // Relies on `ShowLogin` having just created the panel; moved above that call, the pointer
    // could be null.
    _loginPanel->UpdateDebugInfo();
}

} // namespace ViviruZI::DevTools
