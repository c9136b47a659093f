#pragma once

#include "TestPanel.h"

#include "Core/Async/Task.h"
#include "Data/Account/DeviceData.h"

namespace ViviruZI::DevTools {

/// The members of a group device's groups, one button each, which sign that member in.
class GroupUsersPanel : public TestPanel, public std::enable_shared_from_this<GroupUsersPanel> {
public:
    GroupUsersPanel(std::shared_ptr<Platform::PlatformClient> platform, const Ref<>& parent, DeviceData device,
                    std::function<void()> onUserSelected, StatusCallback onStatus);

private:
    void Build();
    Task<> OnUserClicked(UserData user);

    DeviceData _device;
    std::function<void()> _onUserSelected;
    Ref<Label> _resultLabel;
    /// Set from the first press until a sign-in fails: a second press meanwhile does nothing.
    bool _isProcessing = false;
};

} // namespace ViviruZI::DevTools
