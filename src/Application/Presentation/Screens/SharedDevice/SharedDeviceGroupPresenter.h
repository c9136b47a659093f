#pragma once

#include "Application/Presentation/Screens/Common/ScreenPresenter.h"
#include "Data/Account/DeviceData.h"
#include "UI/Screens/SharedDevice/SharedDeviceGroupPanel.h"

namespace ViviruZI::Application {

/// The way in on a device in group mode: the members of one of its groups, any of whom signs in with a tap.
class SharedDeviceGroupPresenter : public ScrollingPanelPresenter<UI::SharedDeviceGroupPanel> {
public:
    SharedDeviceGroupPresenter(PresenterDependencies deps, std::optional<DeviceData> device);

private:
    void OnShow() override;
    void BuildUserList();
    void ShowGroup(size_t index);
    void OnGroupSelector();
    Task<> SignInAsync(std::string userId);

    std::optional<DeviceData> _deviceParam;
    std::vector<GroupData> _groups;
    size_t _selectedGroupIndex = 0;
    bool _isProcessing = false;
};

} // namespace ViviruZI::Application
