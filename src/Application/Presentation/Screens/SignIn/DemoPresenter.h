#pragma once

#include "Application/Presentation/Screens/Common/ScreenPresenter.h"
#include "UI/Screens/SignIn/DemoPanel.h"

namespace ViviruZI::Application {

/// Explains the demo, and signs in as its user.
class DemoPresenter : public PanelPresenter<UI::DemoPanel> {
public:
    using PanelPresenter::PanelPresenter;

private:
    void OnShow() override;
    Task<> OpenDemoAsync();
};

} // namespace ViviruZI::Application
