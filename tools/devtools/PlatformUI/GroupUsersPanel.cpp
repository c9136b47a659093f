/*
 * Lists the users of each group on the device and signs in the one whose button is pressed. Build
 * draws the list once from the panel's own copy of the device, and every user button starts
 * OnUserClicked. The result label and status line follow the attempt, and _isProcessing lets one
 * attempt run at a time.
 */
#include "GroupUsersPanel.h"

#include "Platform/PlatformClient.h"
#include "Platform/Services/IDeviceService.h"

namespace ViviruZI::DevTools {

GroupUsersPanel::GroupUsersPanel(std::shared_ptr<Platform::PlatformClient> platform, const Ref<>& parent,
                                 DeviceData device, std::function<void()> onUserSelected, StatusCallback onStatus)
    : TestPanel(std::move(platform), parent, std::move(onStatus)),
      _device(std::move(device)),
      _onUserSelected(std::move(onUserSelected))
{
    // Build reads _device, which the initialiser list has already filled.
    Build();
}

void GroupUsersPanel::Build()
{
    AddLabel(_root, "Select User", "font-size: 18px; font-weight: bold; margin-bottom: 10px");
    AddLabel(_root, "Device: " + _device.Name + " | Client: " + _device.ClientName,
             "color: #6b7280; margin-bottom: 10px");

    const auto list = _root->Add<Toolkit::ScrollView>().WithStyle("flex-grow: 1");
    if (_device.Groups.empty())
        AddLabel(list, "No groups found on this device.");
    for (const auto& group : _device.Groups) {
        AddLabel(list, "--- " + group.Name + " ---", "font-weight: bold; margin-top: 10px; margin-bottom: 5px");
        if (group.Users.empty())
            AddLabel(list, "  (no users)");
        // Each button captures its own copy of the user, and OnUserClicked takes it by value, so
        // the data lasts across the await.
        for (const auto& user : group.Users)
            AddButton(
                list, user.FirstName + " " + user.LastName, [this, user] { OnUserClicked(user).Forget(); },
                "margin-left: 10px; margin-bottom: 2px");
    }
    _resultLabel = AddLabel(_root, "", "margin-top: 10px").WithName("group-result");
}

Task<> GroupUsersPanel::OnUserClicked(UserData user)
{
    if (_isProcessing)
        co_return;
    _isProcessing = true;
    const std::string name = user.FirstName + " " + user.LastName;
    SetStatus("Logging in as " + name + "...");
    _resultLabel->SetText("Logging in as user: " + user.Id + "...");
    try {
        const auto signIn = co_await _platform->Device()->LoginWithGroupUserAsync(user.Id);
        if (IsRemoved())
            co_return;
        if (signIn.IsSuccess) {
            _resultLabel->SetText("Logged in as " + name);
            SetStatus("Ready");
            if (_onUserSelected)
                _onUserSelected();
            // Success returns with _isProcessing still true, so later presses on this panel do
            // nothing.
            co_return;
        }
        _resultLabel->SetText("FAILED: " + signIn.Error);
        SetStatus("Login failed: " + signIn.Error);
    } catch (const std::exception& error) {
        // An exception can also arrive after the panel was removed. One thrown by _onUserSelected
        // lands in this handler too.
        if (IsRemoved())
            co_return;
        _resultLabel->SetText(std::string("ERROR: ") + error.what());
        SetStatus("Error");
    }
    // Reached after a refused sign-in or an exception, so the user can try again.
    _isProcessing = false;
}

} // namespace ViviruZI::DevTools
