#pragma once

#include "Application/Presentation/Screens/Common/ScreenPresenter.h"
#include "Data/Account/DeviceData.h"
#include "UI/Screens/SharedDevice/SharedDeviceSuccessPanel.h"

namespace ViviruZI::Application {

/// Confirms the registration, and then starts the device in its mode.
class SharedDeviceSuccessPresenter : public PanelPresenter<UI::SharedDeviceSuccessPanel> {
public:
    /// `device` is the record that came with the sign-in.
    SharedDeviceSuccessPresenter(PresenterDependencies deps, std::optional<DeviceData> device);

private:
    void OnShow() override;
    Task<> ContinueAsync();

    std::optional<DeviceData> _device;
};

} // namespace ViviruZI::Application
