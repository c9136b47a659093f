#pragma once

#include "Application/Presentation/Screens/Scenario/ScenarioOnScreen.h"
#include "Platform/Records/DownloadRecords.h"

namespace ViviruZI::Application {

/// Gets the scenario of the details screen onto the device, or off it, and shows how far that is.
class ScenarioDownload : public std::enable_shared_from_this<ScenarioDownload> {
public:
    explicit ScenarioDownload(std::shared_ptr<ScenarioOnScreen> scenario);

    /// Follows the queue, the network and the device's record for as long as the showing lasts.
    void Start();
    /// A download or update has ended; true when it is complete.
    Event<bool> Ended;

    /// Shows the state and the notice that belong to what is on the device and in the queue now.
    void Refresh();

    /// Queued or downloading.
    bool IsActive() const;
    /// A cancellation or a migration is under way, and the main button must wait for it.
    bool IsBusy() const { return _cancelPending || _isMigrating; }
    bool NeedsMigration() const;

    Task<> DownloadAsync();
    Task<> UpdateAsync();
    /// Moves in the copy that an older version left, and brings it up to date.
    Task<> MigrateAsync();
    /// Replaces the download by one of another quality. It is deleted only when the new one can start.
    Task<> RedownloadAsync(MediaSize quality);
    Task<> DeleteAsync();
    void Cancel();

private:
    std::optional<Platform::DownloadQueueSnapshot> QueueEntry() const;
    void ShowActive(DownloadStatus status, float progress);
    void ShowIdle();
    std::string GetNotificationText() const;
    void ShowFailure(MediaSize quality);
    void OnDownloadStateChanged(const Platform::DownloadQueueEvent& change);
    void EndCancelWait();

    std::shared_ptr<ScenarioOnScreen> _scenario;
    const std::shared_ptr<UI::ScenarioDetailsPanel> _panel;
    /// Set from a request to cancel until the queue confirms it, or the wait for that runs out.
    Subscription _cancelPending;
    /// Covers the update that follows a migration too.
    bool _isMigrating = false;
};

} // namespace ViviruZI::Application
