/*
 * Lets a person sign in on a shared device by picking a user from one of its groups. OnShow builds
 * the panel and BuildUserList loads the groups into _groups; ShowGroup then shows one of them,
 * both at the start and after the selector. _selectedGroupIndex points into _groups, so an index
 * fits only the list it was made from. A picked user id goes to SignInAsync, which moves to the
 * home screen on success.
 */
#include "Application/Presentation/Screens/SharedDevice/SharedDeviceGroupPresenter.h"

#include "AppConfig/RuntimeSettings.h"
#include "Application/LogCategories.h"
#include "Application/Presentation/Navigation/Navigate.h"
#include "Application/Presentation/Screens/Common/SessionFacts.h"
#include "Application/Presentation/Services/UserPreferences.h"
#include "Core/Log.h"
#include "Platform/Services/IDeviceService.h"
#include "UI/Popups/SelectorPopup.h"

namespace ViviruZI::Application {

SharedDeviceGroupPresenter::SharedDeviceGroupPresenter(PresenterDependencies deps, std::optional<DeviceData> device)
    : ScrollingPanelPresenter(std::move(deps)), _deviceParam(std::move(device))
{
}

void SharedDeviceGroupPresenter::OnShow()
{
    // A successful sign-in leaves the flag set, so it is cleared each time the screen is shown.
    _isProcessing = false;
    const auto signIn = [this](const std::string& userId) {
        Showing::Run(SignInAsync(userId), Logs::SharedDeviceGroupPresenter, "Login error — ", Log::Level::Warning)
            .Forget();
    };
    BuildPanel(UI::ScreenLayout::SharedDeviceGroup, signIn, Opening(AppScreen::Settings),
               [this] { OnGroupSelector(); });
    _panel->Configure(Branding(_deps.RuntimeSettings->Logo));
    BuildUserList();
    _showing->FollowConnectivity([this](bool online) { _panel->SetOffline(!online); });
}

void SharedDeviceGroupPresenter::BuildUserList()
{
    // The parameter serves once: back from the settings, the groups may have changed.
    auto device = std::exchange(_deviceParam, std::nullopt);
    // A parameter without groups counts as none, and the device service's record is used.
    if (!device || device->Groups.empty())
        device = _deps.Platform->Device()->CurrentDevice();
    if (device)
        _groups = device->Groups;

    _panel->SetMultiGroup(_groups.size() > 1);
    if (_groups.empty())
        return _panel->SetData({.GroupName = "No groups"});
    const auto stored =
        std::ranges::find(_groups, _deps.UserPreferences->SelectedGroupId().value_or(""), &GroupData::Id);
    // Falls back to the first group if the stored one is not found; ShowGroup then saves that
    // group as the selection.
    ShowGroup(stored == _groups.end() ? 0 : static_cast<size_t>(stored - _groups.begin()));
}

// Needs an index below the size of _groups; BuildUserList returns before this call when there are
// no groups.
void SharedDeviceGroupPresenter::ShowGroup(size_t index)
{
    _selectedGroupIndex = index;
    const auto& group = _groups[index];
    _deps.UserPreferences->SetSelectedGroupId(group.Id);
    UI::GroupPanelData data{.GroupName = group.Name};
    for (const auto& user : group.Users)
        data.Users.push_back({user.Id, FullName(user), user.Email});
    _panel->SetData(data);
}

void SharedDeviceGroupPresenter::OnGroupSelector()
{
    if (_groups.size() < 2)
        return;
    UI::SelectorPopupData choice{.Title = "Select group", .SelectedIndex = static_cast<int>(_selectedGroupIndex)};
    for (const auto& group : _groups)
        choice.Options.push_back(group.Name);
    _showing->Choose(choice, [this](size_t index) { ShowGroup(index); });
}

Task<> SharedDeviceGroupPresenter::SignInAsync(std::string userId)
{
    // Reads and sets the flag in one step, so a second pick during a sign-in is dropped.
    if (std::exchange(_isProcessing, true))
        co_return;
    _panel->SetLoading(true);
    const auto signIn =
        co_await _showing->Await(_deps.Platform->Device()->LoginWithGroupUserAsync(userId, _showing->Token()));
    // Flag and loading state stay set here, so that no other sign-in starts before the screen
    // changes.
    if (signIn.IsSuccess)
        co_return ResetTo(_deps, AppScreen::Home);
    Log::Warning(Logs::SharedDeviceGroupPresenter, "Login failed — {}", signIn.Error);
    _panel->SetLoading(false);
    _isProcessing = false;
}

} // namespace ViviruZI::Application
