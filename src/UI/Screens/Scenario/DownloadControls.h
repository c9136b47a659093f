#pragma once

#include "UI/Screens/Scenario/QueuedStripes.h"
#include "UI/Screens/Scenario/ScenarioDetailsData.h"

namespace ViviruZI::UI {

/// The main button of the scenario details and the controls around it whose state follows the download.
/// `ScenarioDetailsPanel` documents the operations.
class DownloadControls {
public:
    explicit DownloadControls(const Ref<>& root);
    DownloadControls(const DownloadControls&) = delete;
    DownloadControls& operator=(const DownloadControls&) = delete;

    void SetState(DownloadState state);
    void SetProgress(float progress);
    void SetSize(const std::optional<std::string>& size);
    /// Shows or hides the delete button at once, whatever the state.
    void ShowDelete(bool allowed);
    void SetCanDelete(bool allowed);
    void SetNetworkEnabled(bool enabled);
    void SetLocked(bool locked);
    void SetAvailable(bool available);
    void SetWaiting(bool waiting) { _waitingLabel->SetDisplayed(waiting); }

private:
    bool IsFilling() const;
    void DressButton();
    void UpdateDeleteButton();
    void UpdateEnabled();
    void SetFill(float fraction);

    Ref<Button> _button;
    Ref<> _track;
    Ref<> _fill;
    Ref<QueuedStripes> _stripes;
    Ref<Label> _label;
    Ref<Label> _size;
    Ref<> _cancel;
    Ref<> _waitingLabel;
    Ref<> _delete;
    Ref<> _quality;
    Ref<> _playElsewhere;

    DownloadState _state = DownloadState::NotDownloaded;
    float _lastFill = 0;
    ScheduledItem _completion;
    bool _canDelete = true;
    bool _isOffline = false;
    bool _isLocked = false;
    bool _isAvailable = true;
};

} // namespace ViviruZI::UI
