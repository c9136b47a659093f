#pragma once

#include "Application/Presentation/Screens/Common/ScreenPresenter.h"
#include "UI/Screens/SignIn/FillEmailPanel.h"

namespace ViviruZI::Application {

/// Asks the platform to e-mail a sign-in link.
class FillEmailPresenter : public PanelPresenter<UI::FillEmailPanel> {
public:
    using PanelPresenter::PanelPresenter;

private:
    void OnShow() override;
    Task<> SubmitAsync(std::string email);
};

} // namespace ViviruZI::Application
