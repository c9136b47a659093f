/*
 * Two ways out of a session, each ending in a navigation reset. Both take the dependencies by
 * value, so the coroutine keeps its own copy while the screen that started it goes away.
 */
#include "Application/Presentation/Screens/SignIn/EndSessionFlow.h"

#include "Application/Presentation/Navigation/INavigator.h"
#include "Application/Presentation/Navigation/Navigate.h"
#include "Application/Presentation/Navigation/StartupRouter.h"
#include "Platform/PlatformClient.h"
#include "Platform/Services/IAuthService.h"
#include "Platform/Services/IDeviceService.h"
#include "Utils/LocalPrefs.h"

namespace ViviruZI::Application {

Task<> EndSessionFlow::RunAsync(PresenterDependencies deps)
{
    deps.Platform->SignOut();
    // Without a stored verification code there is nothing to restore, so the device service is not
    // asked.
    if (!deps.Platform->Auth()->HasStoredVerificationCode())
        co_return ResetTo(deps, AppScreen::Welcome);
    const auto result = co_await deps.Platform->Device()->CheckAndRestoreAsync();
    // The navigator is held weakly and may be gone after the wait.
    if (const auto navigator = deps.Navigator.lock())
        ResetToStartupScreen(*navigator, result);
}

Task<> SignOutFlow::RunAsync(PresenterDependencies deps)
{
    const auto result = co_await deps.Platform->Device()->HandleSignOutAsync();

    using namespace Utils::LocalPrefs;
    // The filters are reset before the branch, so the next member of a group does not inherit them
    // either.
    OrganizationsFilters::ClearAllOrganizationsFilter();
    Variables::FiltersSortByType.Set(SortFilterType::Alphabetical);
    Variables::FiltersShowType.Set(ShowFilterType::All);

    if (result.Action == Platform::SignOutAction::ShowGroupSelection) {
        ResetTo(deps, AppScreen::GroupPanel, result.Device);
    } else {
        deps.Platform->SignOut();
        ResetTo(deps, AppScreen::Welcome);
    }
}

} // namespace ViviruZI::Application
