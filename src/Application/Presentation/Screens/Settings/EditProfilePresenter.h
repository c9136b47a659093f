/*
 * Declares a presenter whose panel is built and filled in OnShow, and whose confirm callback runs
 * ConfirmAsync as a coroutine.
 */
#pragma once

#include "Application/Presentation/Screens/Common/ScreenPresenter.h"
#include "UI/Screens/Settings/EditProfilePanel.h"

namespace ViviruZI::Application {

/// Changes the trainee's name.
class EditProfilePresenter : public PanelPresenter<UI::EditProfilePanel> {
public:
    using PanelPresenter::PanelPresenter;

private:
    void OnShow() override;
    Task<> ConfirmAsync(std::string firstName, std::string lastName);
};

} // namespace ViviruZI::Application
