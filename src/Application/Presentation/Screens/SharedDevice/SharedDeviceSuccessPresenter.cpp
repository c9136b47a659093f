/*
 * Shows the device's name once it is registered, and on Continue starts the device in its mode.
 * The record is reloaded first, polling starts with it, and its registration then picks the
 * screen: a group device gets the member list, an anonymous one signs in and goes Home, and the
 * rest go to Welcome.
 */
#include "Application/Presentation/Screens/SharedDevice/SharedDeviceSuccessPresenter.h"

#include "AppConfig/RuntimeSettings.h"
#include "Application/LogCategories.h"
#include "Application/Presentation/Navigation/Navigate.h"
#include "Core/Log.h"
#include "Platform/Services/IAuthService.h"
#include "Platform/Services/IDeviceService.h"

namespace ViviruZI::Application {

SharedDeviceSuccessPresenter::SharedDeviceSuccessPresenter(PresenterDependencies deps, std::optional<DeviceData> device)
    : PanelPresenter(std::move(deps)), _device(std::move(device))
{
}

void SharedDeviceSuccessPresenter::OnShow()
{
    BuildPanel(UI::ScreenLayout::SharedDeviceSuccess, [this] { ContinueAsync().Forget(); });
    _panel->Configure(Branding(_deps.RuntimeSettings->LogoWithText), _device ? _device->Name : "");
}

Task<> SharedDeviceSuccessPresenter::ContinueAsync()
{
    const auto& platform = *_deps.Platform;
    _panel->SetContinueEnabled(false);
    const auto refreshed = co_await _showing->Await(platform.Auth()->LoadCurrentDeviceAsync(_showing->Token()));
    // A failed reload keeps the record from the constructor, so polling and the choice below still
    // have something to work with.
    if (refreshed.IsSuccess)
        _device = refreshed.Value;
    platform.Device()->StartPolling(_device);

    // No record at all counts as Unregistered, which ends at Welcome in the last branch.
    const auto mode = _device ? _device->Registration : DeviceRegistration::Unregistered;
    if (mode == DeviceRegistration::RegisteredGroup) {
        ResetTo(_deps, AppScreen::GroupPanel, _device);
    } else if (mode == DeviceRegistration::RegisteredAnonymous) {
        const auto signIn = co_await _showing->Await(platform.Device()->LoginWithGroupUserAsync({}, _showing->Token()));
        if (!signIn.IsSuccess)
            Log::Error(Logs::SharedDeviceSuccessPresenter, "Anonymous login failed: {}", signIn.Error);
        // A failed anonymous sign-in still leaves this screen, but for Welcome instead of Home.
        ResetTo(_deps, signIn.IsSuccess ? AppScreen::Home : AppScreen::Welcome);
    } else {
        ResetTo(_deps, AppScreen::Welcome);
    }
}

} // namespace ViviruZI::Application
