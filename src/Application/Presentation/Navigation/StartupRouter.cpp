/*
 * Turns the outcome of a sign-in or device check into the first screen. PerformStartupAsync picks
 * the check by access type, awaits it, and hands the result to ResetToStartupScreen, which resets
 * the navigator.
 */
#include "Application/Presentation/Navigation/StartupRouter.h"

#include "AppConfig/RuntimeSettings.h"
#include "Application/LogCategories.h"
#include "Application/Presentation/Navigation/INavigator.h"
#include "Core/Log.h"
#include "Data/Services/INetworkChecker.h"
#include "Platform/PlatformClient.h"
#include "Platform/Services/IAuthService.h"
#include "Platform/Services/IDeviceService.h"

namespace ViviruZI::Application {
namespace {

using Platform::DeviceStartupResult;
using Platform::StartupAction;

// Offline, this gives the login result without trying. The platform is taken by value, so it lives
// through the wait.
Task<DeviceStartupResult> SignInAnonymouslyAsync(std::shared_ptr<Platform::PlatformClient> platform,
                                                 CancellationToken token)
{
    if (!platform->Network()->IsConnected())
        co_return DeviceStartupResult::Login();
    const auto signIn = co_await platform->Auth()->AuthenticateWithAppCredentialAsync(token);
    if (signIn.IsSuccess)
        co_return DeviceStartupResult{.Action = StartupAction::ShowContent};
    Log::Warning(Logs::Plain, "Anonymous app-credential authentication failed: {}", signIn.Error);
    co_return DeviceStartupResult::Login();
}

} // namespace

Task<> PerformStartupAsync(PresenterDependencies deps, CancellationToken token)
{
    const bool isAnonymous = deps.RuntimeSettings->AccessType == AppConfig::AccessType::Anonymous;
    // This is the result that stands when the check throws, and it leads to Welcome.
    auto result = DeviceStartupResult::Login();
    try {
        // Started inside the try, so that an exception thrown before the first wait is caught as
        // well.
        const auto check = isAnonymous ? SignInAnonymouslyAsync(deps.Platform, token)
                                       : deps.Platform->Device()->CheckAndRestoreAsync(token);
        result = co_await check;
    } catch (const std::exception& error) {
        // Once the token has fired, any error counts as cancellation: it leaves as such and is not
        // logged as a failed start.
        token.ThrowIfCancellationRequested();
        Log::Error(Logs::Plain, "{} failed, falling back to Welcome: {}", isAnonymous ? "Anonymous startup" : "Startup",
                   error.what());
    }
    // A check may succeed just as the token fires, and must not navigate then either.
    token.ThrowIfCancellationRequested();
    if (const auto navigator = deps.Navigator.lock())
        ResetToStartupScreen(*navigator, result);
}

void ResetToStartupScreen(INavigator& navigator, const DeviceStartupResult& result)
{
    switch (result.Action) {
    case StartupAction::ShowLogin: return navigator.Reset(AppScreen::Welcome);
    case StartupAction::ShowContent: return navigator.Reset(AppScreen::Home);
    case StartupAction::ShowGroupPanel: return navigator.Reset(AppScreen::GroupPanel, result.Device);
    }
}

} // namespace ViviruZI::Application
