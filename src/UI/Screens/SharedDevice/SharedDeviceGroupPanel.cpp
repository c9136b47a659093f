/*
 * Lists the members of a group as buttons that report the member's id when clicked. SetData
 * replaces the whole list, while the loading and offline states act on the container around it and
 * so outlast a refresh. On a tablet each button sits in a cell of a grid; on other devices the
 * buttons go straight into the container.
 */
#include "UI/Screens/SharedDevice/SharedDeviceGroupPanel.h"

#include "Localization/L.h"
#include "UI/Utils/PictureSlot.h"

namespace ViviruZI::UI {

SharedDeviceGroupPanel::SharedDeviceGroupPanel(const Template& layout, TextCallback onUserSelected, Action onSettings,
                                               Action onGroupSelector, FormFactor form)
    : ScreenPanel(layout),
      _onUserSelected(std::move(onUserSelected)),
      _isGrid(form == FormFactor::Tablet),
      _users(Get("#users-container"))
{
    _users->SetClass("group-users--grid", _isGrid);
    SetText("#group-title-label", L::SharedDeviceGroup_Title());
    SetText("#group-selector-btn-label", L::SharedDeviceGroup_Button_ChangeGroup());
    SetText("#offline-banner-label", L::Welcome_Notification_Offline());
    OnClick("#group-selector-btn", std::move(onGroupSelector));
    OnClick("#settings-button", std::move(onSettings));

    if (form == FormFactor::VR) {
        _scrollButtons = VRScrollButtons::For(Get<ScrollView>("#group-scroll"), _users);
        _scrollButtons->PositionNextTo(Root(), Get("#vr-content-frame"));
    }
}

void SharedDeviceGroupPanel::Configure(const Picture& logoImage)
{
    ShowPicture(Get("#header-logo"), logoImage);
}

void SharedDeviceGroupPanel::SetMultiGroup(bool hasMultipleGroups)
{
    Get("#group-tabs")->SetClass("group-tabs--visible", hasMultipleGroups);
}

void SharedDeviceGroupPanel::SetData(const GroupPanelData& data)
{
    SetText("#group-subtitle", data.GroupName);
    _users->Clear();
    for (const GroupUserItem& user : data.Users)
        (_isGrid ? _users->Add().WithClass("group-user-cell") : _users)->Add(MakeUserButton(user));
}

Ref<> SharedDeviceGroupPanel::MakeUserButton(const GroupUserItem& user) const
{
    // The id is copied into the handler, since the item belongs to the caller's data and may be
    // gone by the time of a click.
    const auto button = Make<Button>("", [this, id = user.Id] { Notify(_onUserSelected, id); });
    // With neither a name nor an e-mail address, the button is still added, but without a label.
    // Rich text is off so that a name containing "<b>" appears as written.
    const std::string& name = user.DisplayName.empty() ? user.Email : user.DisplayName;
    if (!name.empty())
        button->Add<Label>(name).WithClass("group-user-btn__name group-user-btn__name--only")->SetRichText(false);
    return button.WithClass("group-user-btn");
}

void SharedDeviceGroupPanel::SetLoading(bool loading)
{
    _isLoading = loading;
    // Both flags are kept because either one alone blocks the list: when loading ends while the
    // device is offline, the members stay disabled.
    _users->SetEnabled(!_isLoading && !_isOffline);
}

void SharedDeviceGroupPanel::SetOffline(bool offline)
{
    _isOffline = offline;
    _users->SetEnabled(!_isLoading && !_isOffline);
    _users->SetClass("group-users--offline", offline);
    Get("#offline-banner")->SetClass("group-offline-banner--visible", offline);
}

} // namespace ViviruZI::UI
