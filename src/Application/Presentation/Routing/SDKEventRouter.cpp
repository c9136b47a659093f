/*
 * Turns events from the device service, the network checker and the platform client into screen
 * resets, menu updates and the clearing of local data. Each subscription goes through `Route`,
 * which queues the handler for the main thread and drops it if the router is gone by then.
 * Handlers therefore run later than their event, and whatever they read from the session or the
 * network is the state at that later moment. `Subscribe` needs a router that a `shared_ptr`
 * already owns, because `weak_from_this` yields nothing before that; this is why the constructor
 * does not subscribe.
 */
#include "Application/Presentation/Routing/SDKEventRouter.h"

#include "AppConfig/RuntimeSettings.h"
#include "Application/LogCategories.h"
#include "Application/Presentation/Navigation/INavigator.h"
#include "Application/Presentation/Navigation/Navigate.h"
#include "Application/Presentation/Screens/SignIn/EndSessionFlow.h"
#include "Application/Presentation/Services/ConnectionWords.h"
#include "Application/Presentation/Services/LocalHighscoreHandler.h"
#include "Application/Presentation/Services/ScenarioLanguagePrefs.h"
#include "Application/Presentation/Shell/MenuSurface.h"
#include "Core/Log.h"
#include "Data/Services/INetworkChecker.h"
#include "Platform/PlatformClient.h"
#include "Platform/Services/IContentService.h"
#include "Platform/Services/IDeviceService.h"
#include "Platform/SessionState.h"
#include "Utils/MainThreadDispatcher.h"

namespace ViviruZI::Application {
namespace {

void ClearUserData()
{
    LocalHighscoreHandler::Clear();
    ScenarioLanguagePrefs::ClearChoices();
}

} // namespace

SDKEventRouter::SDKEventRouter(PresenterDependencies deps, std::shared_ptr<MenuSurface> menu)
    : _deps(std::move(deps)), _menu(std::move(menu))
{
}

// The arguments are copied into the queued lambda, since references that the sender passed may be
// dead when the queue gets to it. A handler that takes a `const` reference is bound to that copy.
template <typename... Args, typename Handler>
void SDKEventRouter::Route(const Event<Args...>& event, Handler handler)
{
    _subscriptions += event.Subscribe([weak = weak_from_this(), handler](Args... args) {
        Utils::MainThreadDispatcher::Enqueue([weak, handler, args...] {
            // The locked pointer also keeps the router alive until the handler returns.
            if (const auto self = weak.lock())
                std::invoke(handler, *self, args...);
        });
    });
}

void SDKEventRouter::Subscribe()
{
    const auto& platform = *_deps.Platform;
    const auto& device = *platform.Device();
    Route(device.RegistrationChanged, &SDKEventRouter::OnRegistrationChanged);
    Route(device.DeviceDeregistered, &SDKEventRouter::OnDeviceDeregistered);
    Route(device.PollingFailed, &SDKEventRouter::OnPollingFailed);
    Route(device.SignOutRequired, &SDKEventRouter::OnSignOutRequired);
    Route(device.AnonymousLoginCompleted, &SDKEventRouter::OnAnonymousLoginCompleted);
    Route(device.AnonymousLoginFailed, &SDKEventRouter::OnAnonymousLoginFailed);
    Route(device.GroupsChanged, &SDKEventRouter::OnGroupsChanged);
    Route(device.CohortChanged, &SDKEventRouter::OnCohortChanged);
    Route(platform.Network()->OnConnectivityChanged, &SDKEventRouter::OnNetworkChanged);
    Route(platform.SignedOut, &SDKEventRouter::OnSignedOut);
    Route(platform.AnonymousAccessEnded, &SDKEventRouter::OnAnonymousAccessEnded);

    Route(platform.Network()->OnProblemChanged, &SDKEventRouter::OnConnectionProblemChanged);
    // Events tell of changes only, so a device that is already offline needs its banner set here.
    // The subscription comes first, so that a change just after this check still arrives.
    if (!platform.Network()->IsConnected())
        _menu->SetOnline(false, ConnectionWords::Banner(platform.Network()->Problem()));
    // Same reason for the class: one that was joined before this call raises no event. The handler
    // ignores its first argument, so an empty one will do.
    if (device.CurrentDevice())
        OnCohortChanged({}, device.CurrentDevice()->ActiveCohortDevice);
}

void SDKEventRouter::OnRegistrationChanged(DeviceRegistration oldMode, DeviceRegistration newMode,
                                           const DeviceData& device)
{
    Log::Info(Logs::SDKEventRouter, "Registration changed {} → {}", oldMode, newMode);
    // The content goes before the navigator is looked up, so it is dropped even when there is no
    // navigator left to change the screen.
    _deps.Platform->Content()->StopPolling();
    _deps.Platform->Content()->ClearContent();
    const auto navigator = _deps.Navigator.lock();
    if (!navigator)
        return;
    // Any other mode leaves the screen as it is.
    if (newMode == DeviceRegistration::RegisteredGroup)
        navigator->Reset(AppScreen::GroupPanel, device);
    else if (newMode == DeviceRegistration::RegisteredTrainee)
        navigator->Reset(AppScreen::Welcome);
}

void SDKEventRouter::OnDeviceDeregistered(const DeviceData&)
{
    auto& content = *_deps.Platform->Content();
    content.StopPolling();
    // A named user outlives the registration: only the catalogue is cleared, and the local
    // highscores and language choices stay. With no user, or an anonymous one, all of it goes and
    // the headset is back at Welcome.
    if (const auto& user = _deps.Platform->Session()->User(); user && !user->IsAnonymous) {
        Log::Info(Logs::SDKEventRouter, "Device deregistered — user still logged in, navigating to Home");
        content.ClearCatalogue();
        ResetTo(_deps, AppScreen::Home);
    } else {
        Log::Info(Logs::SDKEventRouter, "Device deregistered — navigating to Welcome");
        content.ClearContent();
        ClearUserData();
        ResetTo(_deps, AppScreen::Welcome);
    }
}

// Goes straight to Welcome, without asking the device service what should follow as `SignOutAsync`
// does.
void SDKEventRouter::OnPollingFailed(const std::string& error)
{
    Log::Warning(Logs::SDKEventRouter, "Polling failed — signing out: {}", error);
    _deps.Platform->SignOut();
    ResetTo(_deps, AppScreen::Welcome);
}

void SDKEventRouter::OnSignOutRequired(const std::string& reason)
{
    Log::Info(Logs::SDKEventRouter, "Sign out required — {}", reason);
    // Nothing waits for the sign-out; the screen changes when the coroutine gets its answer.
    SignOutAsync().Forget();
}

void SDKEventRouter::OnAnonymousAccessEnded()
{
    OnSignOutRequired("anonymous access ended");
}

void SDKEventRouter::OnAnonymousLoginCompleted()
{
    Log::Info(Logs::SDKEventRouter, "Anonymous login completed — navigating to Home");
    ResetTo(_deps, AppScreen::Home);
}

void SDKEventRouter::OnAnonymousLoginFailed(const std::string& error)
{
    Log::Warning(Logs::SDKEventRouter, "Anonymous login failed — {}", error);
    ResetTo(_deps, AppScreen::Welcome);
}

void SDKEventRouter::OnGroupsChanged(const DeviceData& device)
{
    // The panel is rebuilt with the new groups only if it is on screen. A reset from elsewhere
    // would pull the trainee out of what they are doing.
    if (const auto navigator = _deps.Navigator.lock(); navigator && navigator->CurrentScreen() == AppScreen::GroupPanel)
        navigator->Reset(AppScreen::GroupPanel, device);
}

void SDKEventRouter::OnCohortChanged(const std::optional<CohortDeviceData>&, const std::optional<CohortDeviceData>& now)
{
    // A cohort record without a cohort in it counts as not being in a class.
    _menu->SetInClass(now && now->Cohort);
}

void SDKEventRouter::OnNetworkChanged(bool isConnected)
{
    Log::Info(Logs::SDKEventRouter, "Network {}", isConnected ? "restored" : "lost");
    // The flag is the one that came with the event, while the banner's words come from the problem
    // as it is now.
    _menu->SetOnline(isConnected, ConnectionWords::Banner(_deps.Platform->Network()->Problem()));
}

void SDKEventRouter::OnConnectionProblemChanged()
{
    const auto& network = *_deps.Platform->Network();
    // While connected, a change of problem is ignored; going back online is left to
    // `OnNetworkChanged`.
    if (!network.IsConnected())
        _menu->SetOnline(false, ConnectionWords::Banner(network.Problem()));
}

void SDKEventRouter::OnSignedOut(bool wasAnonymous)
{
    // Both conditions must hold. A named user who signs out where the access type is `Anonymous`
    // leaves the local data in place, as does the end of an anonymous session.
    if (!wasAnonymous && _deps.RuntimeSettings->AccessType != AppConfig::AccessType::Anonymous)
        ClearUserData();
}

Task<> SDKEventRouter::SignOutAsync()
{
    // The device service decides what comes next: the group panel, for the device in its answer,
    // or the ordinary end of a session.
    const auto result = co_await _deps.Platform->Device()->HandleSignOutAsync();
    if (result.Action == Platform::SignOutAction::ShowGroupSelection)
        ResetTo(_deps, AppScreen::GroupPanel, result.Device);
    else
        co_await EndSessionFlow::RunAsync(_deps);
}

} // namespace ViviruZI::Application
