/*
 * Picks the banner that suits the current session and supplies the actions behind its buttons.
 * AddActions fills the handlers before the panel is built, and Show then displays at most one
 * banner. The handlers share ownership of the Showing and start their flows without waiting, so a
 * confirmation and the sign-out after it can outlast the click.
 */
#include "Application/Presentation/Screens/Home/SessionBanner.h"

#include "AppConfig/RuntimeSettings.h"
#include "Application/Presentation/Screens/Common/SessionFacts.h"
#include "Application/Presentation/Screens/SignIn/EndSessionFlow.h"
#include "Application/Presentation/Services/UserPreferences.h"
#include "Engine/Device/Device.h"
#include "Localization/L.h"
#include "Platform/Services/IAuthService.h"
#include "Platform/Services/IDeviceService.h"
#include "Platform/SessionState.h"

namespace ViviruZI::Application::SessionBanner {
namespace {

Task<> CloseLmsSessionAsync(std::shared_ptr<Showing> showing)
{
    if (co_await showing->ConfirmAsync({.Title = L::Home_Title_LmsStopPlaying(),
                                        .ActionText = L::Home_Button_LmsStopPlaying(),
                                        .CancelText = L::Home_Button_LmsModeClose()})) {
        // The close event is awaited first, because the flow after it ends the session that the
        // event concerns.
        co_await showing->Deps.Platform->Auth()->UpdateSessionAsync(SessionEvent::Close);
        co_await EndSessionFlow::RunAsync(showing->Deps);
    }
}

Task<> SignOutAnonymousAsync(std::shared_ptr<Showing> showing)
{
    if (co_await showing->ConfirmAsync({.Title = L::Settings_Message_SignOutConfirm(),
                                        .Body = L::Home_Message_AnonymousSignOut(),
                                        .ActionText = L::Settings_Button_UserSignOut()}))
        co_await EndSessionFlow::RunAsync(showing->Deps);
}

std::string SelectedSharedGroupName(const PresenterDependencies& deps)
{
    // A missing device record counts as one without groups, which leads to the empty name at the
    // end.
    const auto groups = DeviceRecord(*deps.Platform).value_or(DeviceData()).Groups;
    for (const auto& group : groups) {
        // A sole group is taken whatever is selected. With groups A and B and B selected, the loop
        // passes A and returns B's name; if neither is selected, the name is empty.
        if (groups.size() == 1 || group.Id == deps.UserPreferences->SelectedGroupId())
            return group.Name;
    }
    return {};
}

} // namespace

std::string GreetingName(const Platform::PlatformClient& platform)
{
    const auto& user = platform.Session()->User();
    // A missing user gives an empty name as well, so callers need no test of their own.
    return user && !IsSessionOfType(platform, SessionType::Anonymous) ? user->FirstName : "";
}

void AddActions(UI::HomePanel::Actions& actions, const std::shared_ptr<Showing>& showing)
{
    actions.OnLmsClose = [showing] { CloseLmsSessionAsync(showing).Forget(); };
    actions.OnAnonymousSignOut = [showing] { SignOutAnonymousAsync(showing).Forget(); };
    actions.OnDemoClose = [showing] { EndSessionFlow::RunAsync(showing->Deps).Forget(); };
    actions.OnSwitchUser = [showing] {
        showing->Deps.Haptics->PlayLight();
        SignOutFlow::RunAsync(showing->Deps).Forget();
    };
    actions.OnLearnMore = [showing] {
        showing->Deps.Haptics->PlayLight();
        Engine::Device::Current().Android().Activity->OpenUrl(showing->Deps.RuntimeSettings->ProductWebsiteUrl);
    };
}

void Show(UI::HomePanel& panel, const PresenterDependencies& deps, bool isDemoMode)
{
    const auto& platform = *deps.Platform;
    // Without a session an empty record stands in, so its names can be read below without a test.
    const auto session = platform.Session()->Session().value_or(SessionData());
    // The order matters when several conditions hold: the session's type goes before demo mode,
    // and demo mode before a group registration. If none holds, no banner is requested.
    if (IsSessionOfType(platform, SessionType::Lms))
        panel.ShowLmsBanner(true, session.LmsName);
    else if (IsSessionOfType(platform, SessionType::Anonymous))
        panel.ShowAnonymousBanner(true, session.GroupName);
    else if (isDemoMode)
        panel.ShowDemoBanner(true);
    else if (platform.Device()->CurrentRegistration() == DeviceRegistration::RegisteredGroup)
        panel.ShowGroupBanner(true, SelectedSharedGroupName(deps));
}

} // namespace ViviruZI::Application::SessionBanner
