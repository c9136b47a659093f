#pragma once

#include "Application/Presentation/Screens/Common/ScreenPresenter.h"
#include "UI/Screens/SignIn/AcceptTermsPanel.h"

namespace ViviruZI::Application {

/// A trainee's first sign-in, at which they agree to the terms of use.
class AcceptTermsPresenter : public PanelPresenter<UI::AcceptTermsPanel> {
public:
    using PanelPresenter::PanelPresenter;

private:
    void OnShow() override;
    Task<> AgreeAsync();
};

} // namespace ViviruZI::Application
