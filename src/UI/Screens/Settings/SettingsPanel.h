#pragma once

#include "UI/Components/FadingHeader.h"
#include "UI/Components/VRScrollButtons.h"
#include "UI/Screens/ScreenPanel.h"
#include "UI/Screens/Settings/SettingsData.h"
#include "UI/Utils/FormFactor.h"

namespace ViviruZI::UI {

/// The settings as cards: one column on flat screens, two of about equal height on a headset. It changes no setting
/// itself.
class SettingsPanel : public ScreenPanel {
public:
    using Actions = SettingsActions;

    SettingsPanel(const Template& layout, Actions actions, FormFactor form = CurrentFormFactor());

    /// Rebuilds every card and keeps the scroll position.
    void SetData(const SettingsPanelData& data);
    /// Moves the quality switch, if there is one, without reporting it.
    void SetVideoQuality(bool isHigh);

    /// Only on a headset.
    Ref<VRScrollButtons> ScrollButtons() const { return _scrollButtons; }

private:
    Actions _actions;
    FormFactor _form;
    Ref<ScrollView> _scrollView;
    Ref<VRScrollButtons> _scrollButtons;
};

} // namespace ViviruZI::UI
