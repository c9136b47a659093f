#pragma once

#include "Core/Async/Task.h"
#include "UI/Components/ToggleSwitch.h"
#include "UI/Components/VRScrollButtons.h"
#include "UI/Screens/Scenario/DownloadControls.h"
#include "UI/Screens/Scenario/ScenarioDetailsData.h"
#include "UI/Screens/ScreenPanel.h"
#include "UI/Utils/FormFactor.h"

namespace ViviruZI::UI {

/// Where a scenario is downloaded, updated and started. It fills a phone; on tablets and headsets the same template
/// is rearranged into a card over the screen beneath.
class ScenarioDetailsPanel : public ScreenPanel {
public:
    struct Actions {
        /// On a tablet, also for a tap beside the card.
        Action OnClose;
        /// The main button, in every state.
        Action OnDownload;
        Action OnCancelDownload;
        Action OnDelete;
        Action OnQualitySettings;
        Action OnPlayOnAnotherDevice;
        Callback<bool> OnVoiceToggle;
        Action OnLanguageSettings;
        Action OnAiLearnMore;
    };

    ScenarioDetailsPanel(const Template& layout, Actions actions, FormFactor form = CurrentFormFactor());

    /// Pictures that the data lacks stay as they were.
    void SetData(const ScenarioDetailsData& data);
    void SetQualityLabel(std::string text);
    /// The row also hides for an empty name.
    void SetLanguage(std::string displayName, bool visible);
    void SetVoiceControl(bool visible, bool enabled);
    /// An empty text hides the bar.
    void SetNotification(std::string text);

    void SetDownloadState(DownloadState state) { _download.SetState(state); }
    /// Only while downloading or migrating. At 1 the button turns to `Downloaded` by itself a moment later, unless
    /// another state comes first.
    void SetDownloadProgress(float progress) { _download.SetProgress(progress); }
    void SetDownloadSize(const std::string& text);
    void SetCanDeleteDownload(bool allowed) { _download.SetCanDelete(allowed); }
    /// Lasts until the next state.
    void SetWaitingForOtherDownload(bool show) { _download.SetWaiting(show); }

    /// Three separate reasons to disable the main button; each holds until its own setter lifts it. Offline, it still
    /// works for a scenario that is on the device. The lock also covers playing on another device.
    void SetNetworkEnabled(bool enabled) { _download.SetNetworkEnabled(enabled); }
    void SetInteractionLocked(bool locked) { _download.SetLocked(locked); }
    void SetDownloadButtonEnabled(bool enabled) { _download.SetAvailable(enabled); }

    /// Plays the card's exit. On a phone it is complete at once.
    Task<> DismissAsync();

    /// Only on a headset.
    Ref<VRScrollButtons> ScrollButtons() const { return _scrollButtons; }

private:
    void WireButtons(const Actions& actions);
    void RestructureAsCard();
    void SetUpScrolling();
    void ShowTags(const ScenarioDetailsData& data);
    void ShowRoleplayFacts(const ScenarioDetailsData& data);
    void SetCardClass(const std::string& modifier, bool present);

    FormFactor _form;
    bool _isQualityAllowed;
    DownloadControls _download;
    Ref<ToggleSwitch> _voiceSwitch;
    Ref<> _card;
    ScheduledItem _entrance;
    Ref<VRScrollButtons> _scrollButtons;
};

} // namespace ViviruZI::UI
