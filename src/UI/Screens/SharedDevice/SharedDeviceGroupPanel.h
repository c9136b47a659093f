#pragma once

#include "UI/Components/VRScrollButtons.h"
#include "UI/Screens/ScreenPanel.h"
#include "UI/Utils/FormFactor.h"

#include <vector>

namespace ViviruZI::UI {

struct GroupUserItem {
    std::string Id;
    std::string DisplayName;
    /// Shown when there is no name.
    std::string Email;
};

struct GroupPanelData {
    std::string GroupName;
    std::vector<GroupUserItem> Users;
};

/// The sign-in screen of a device in group mode: the members of one group, as buttons.
class SharedDeviceGroupPanel : public ScreenPanel {
public:
    /// `onUserSelected` gets the member's id.
    SharedDeviceGroupPanel(const Template& layout, TextCallback onUserSelected, Action onSettings,
                           Action onGroupSelector, FormFactor form = CurrentFormFactor());

    void Configure(const Picture& logoImage);
    /// Offers a change of group.
    void SetMultiGroup(bool hasMultipleGroups);
    void SetData(const GroupPanelData& data);

    /// Members can be chosen only while the panel is neither loading nor offline.
    void SetLoading(bool loading);
    void SetOffline(bool offline);

    /// Only on a headset.
    Ref<VRScrollButtons> ScrollButtons() const { return _scrollButtons; }

private:
    Ref<> MakeUserButton(const GroupUserItem& user) const;

    TextCallback _onUserSelected;
    bool _isGrid;
    Ref<> _users;
    Ref<VRScrollButtons> _scrollButtons;
    bool _isLoading = false;
    bool _isOffline = false;
};

} // namespace ViviruZI::UI
