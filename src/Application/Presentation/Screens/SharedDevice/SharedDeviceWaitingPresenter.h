#pragma once

#include "Application/Presentation/Screens/Common/ScreenPresenter.h"
#include "UI/Screens/SharedDevice/SharedDeviceWaitingPanel.h"

namespace ViviruZI::Application {

/// Shown while a registration waits for an administrator. The code screen's sign-in runs on, and replaces it.
class SharedDeviceWaitingPresenter : public PanelPresenter<UI::SharedDeviceWaitingPanel> {
public:
    using PanelPresenter::PanelPresenter;

private:
    void OnShow() override;
};

} // namespace ViviruZI::Application
