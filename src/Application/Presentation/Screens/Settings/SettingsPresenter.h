#pragma once

#include "Application/Presentation/Screens/Common/ScreenPresenter.h"
#include "UI/Screens/Settings/SettingsPanel.h"

namespace ViviruZI::Application {

/// The settings: the account, the preferences and the storage, each on a card.
class SettingsPresenter : public ScrollingPanelPresenter<UI::SettingsPanel> {
public:
    using ScrollingPanelPresenter::ScrollingPanelPresenter;

private:
    void OnShow() override;

    void BuildAndSetData();
    Task<> SignOutAsync();
    void OnVideoQualityChanged(bool isHigh);
    void OnChangeLanguage();
    void OnGazeChanged(bool controllerSelected);
    void OnPassthroughChanged(bool enabled);
    Task<> DeleteAllDownloadsAsync();
    Task<> DeleteUnavailableAsync();
    Task<> DeleteVoiceModelsAsync();
};

} // namespace ViviruZI::Application
