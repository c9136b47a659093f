#pragma once

#include "Application/Presentation/Screens/Common/ScreenPresenter.h"
#include "UI/Screens/SignIn/FillCodePanel.h"

namespace ViviruZI::Application {

/// Sign-in with a six-digit code, which may also register this device as a shared one.
class FillCodePresenter : public PanelPresenter<UI::FillCodePanel> {
public:
    using PanelPresenter::PanelPresenter;

private:
    void OnShow() override;
    void OnHide() override;
    Task<> SignInAsync(std::string code);
    void Refuse(std::string message);

    /// Ends with the screen, unless the code turns out to wait for an administrator's confirmation.
    CancellationTokenSource _attempt;
    bool _isSigningIn = false;
};

} // namespace ViviruZI::Application
