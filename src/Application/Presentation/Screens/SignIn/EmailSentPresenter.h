#pragma once

#include "Application/Presentation/Screens/Common/ScreenPresenter.h"
#include "UI/Screens/SignIn/EmailSentPanel.h"

namespace ViviruZI::Application {

/// Confirms that the sign-in e-mail is on its way.
class EmailSentPresenter : public PanelPresenter<UI::EmailSentPanel> {
public:
    EmailSentPresenter(PresenterDependencies deps, std::string email);

private:
    void OnShow() override;

    std::string _email;
};

} // namespace ViviruZI::Application
