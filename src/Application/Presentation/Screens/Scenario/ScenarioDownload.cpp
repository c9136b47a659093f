/*
 * Carries out downloads, updates, migrations, quality changes, deletions and cancellations for one
 * scenario and mirrors their state on its panel. Downloads and updates are only handed to the
 * download service here. Their outcome returns through the queue event that Start subscribes to,
 * and OnDownloadStateChanged turns it into panel state and then raises Ended. Refresh rebuilds the
 * panel from what the device and the queue hold at that moment. The members _cancelPending and
 * _isMigrating cover the spans that the queue alone does not show, so a path that finishes such
 * work has to clear them.
 */
#include "Application/Presentation/Screens/Scenario/ScenarioDownload.h"

#include "Application/LogCategories.h"
#include "Application/Migration/VrLegacyMigrationService.h"
#include "Application/Presentation/Screens/Common/SessionFacts.h"
#include "Core/Log.h"
#include "Core/ScopeExit.h"
#include "Localization/L.h"
#include "Platform/Services/IDeviceService.h"
#include "Platform/Services/IDownloadService.h"

#include <algorithm>

namespace ViviruZI::Application {
namespace {

using Platform::DownloadQueueEvent;
using Platform::DownloadQueueSnapshot;
using UI::DownloadState;

constexpr auto CancelConfirmationWait = 8000ms;

// Only these two statuses count as active. Pending is not one of them, so QueueEntry skips an
// entry that has it.
bool IsUnderWay(DownloadStatus status)
{
    return status == DownloadStatus::Queued || status == DownloadStatus::Downloading;
}

} // namespace

ScenarioDownload::ScenarioDownload(std::shared_ptr<ScenarioOnScreen> scenario)
    : _scenario(std::move(scenario)), _panel(_scenario->Panel)
{
}

void ScenarioDownload::Start()
{
    auto& showing = *_scenario->Showing;
    const auto& platform = *showing.Deps.Platform;
    // The queue reports on every scenario, so events for other keys are dropped here.
    showing.Listen(platform.Downloads()->OnDownloadStateChanged, [this](const DownloadQueueEvent& change) {
        if (change.Key == _scenario->Key)
            OnDownloadStateChanged(change);
    });
    showing.Listen(platform.Device()->DeviceUpdated, [this, &platform] {
        _panel->SetCanDeleteDownload(_scenario->Summary.Kind != ScenarioKind::Roleplay && CanDeleteDownloads(platform));
    });
    // Connectivity decides between running and queued, whether an update is offered and which
    // notice applies, so a change calls for a full refresh.
    showing.FollowConnectivity([this](bool online) {
        _panel->SetNetworkEnabled(online);
        Refresh();
    });
}

void ScenarioDownload::Refresh()
{
    const bool isRoleplay = _scenario->Summary.Kind == ScenarioKind::Roleplay;
    // The notice goes first because ShowIdle may replace it with the one about storage. Set
    // afterwards, it would wipe that message out.
    _panel->SetNotification(GetNotificationText());
    _panel->SetCanDeleteDownload(!isRoleplay && CanDeleteDownloads(*_scenario->Deps().Platform));
    _panel->SetDownloadButtonEnabled(_scenario->IsVersionSupported);
    _scenario->ShowQuality();

    // A role-play is shown as downloaded without consulting the queue. For the others a queue
    // entry wins over what is on the device. With no entry and a migration running, the state is
    // left alone, since ShowIdle would offer the migration again while it is in progress.
    if (isRoleplay)
        _panel->SetDownloadState(DownloadState::Downloaded);
    else if (const auto entry = QueueEntry())
        ShowActive(entry->Status, entry->Progress);
    else if (!_isMigrating)
        ShowIdle();
}

bool ScenarioDownload::IsActive() const
{
    return QueueEntry().has_value();
}

bool ScenarioDownload::NeedsMigration() const
{
    // A legacy copy stops counting once the scenario is also present as a regular download.
    return VrLegacyMigrationService::NeedsMigration(_scenario->Key) && !_scenario->IsDownloaded();
}

Task<> ScenarioDownload::DownloadAsync()
{
    // The quality is fixed before the fetch, so the space check, the queue entry and a failure
    // notice all refer to the same size.
    const auto quality = _scenario->GetEffectiveQuality();
    if (!_scenario->HasEnoughDownloadSpace(quality))
        co_return ShowFailure(quality);
    Log::Info(Logs::Download, "User tapped download for scenario: {}", _scenario->Key.Value);
    _panel->SetNotification({});
    // Queued is shown at once, before the queue knows of the download, so that the press has a
    // visible effect while the scenario data is fetched.
    ShowActive(DownloadStatus::Queued, 0);
    _scenario->Deps().Haptics->PlayLight();

    // Without the showing's token: the download is wanted even when the screen is left meanwhile.
    if (auto data = co_await _scenario->FetchScenarioDataAsync({}))
        _scenario->Downloads().EnqueueDownload(std::move(*data), quality);
    else
        ShowFailure(quality);
}

Task<> ScenarioDownload::UpdateAsync()
{
    const auto quality = _scenario->GetEffectiveQuality();
    // Unlike DownloadAsync, this passes the showing's token, so the fetch is tied to the screen.
    if (auto data = co_await _scenario->FetchScenarioDataAsync(_scenario->Showing->Token())) {
        _scenario->Downloads().EnqueueUpdate(std::move(*data), quality);
    } else {
        // Cleared before ShowFailure, because its Refresh leaves the state untouched while a
        // migration is marked as running.
        _isMigrating = false;
        ShowFailure(quality);
    }
}

Task<> ScenarioDownload::MigrateAsync()
{
    _isMigrating = true;
    // Runs on every way out, exceptions included, unless dismissed below. The panel is refreshed
    // only if the showing is still there to see it.
    ScopeExit finish([this] {
        _isMigrating = false;
        if (!_scenario->Showing->HasEnded())
            Refresh();
    });
    _panel->SetNotification({});
    _panel->SetDownloadState(DownloadState::Migrating);
    _scenario->Deps().Haptics->PlayLight();

    // Holds the panel itself and not this object. The bar stops at 0.99 until the migration is
    // really over: 0.5 passes unchanged, 1.0 is shown as 0.99.
    const auto progress = [panel = _scenario->Panel](float done) { panel->SetDownloadProgress(std::min(done, 0.99f)); };
    const auto moved = co_await _scenario->Showing->Await(
        VrLegacyMigrationService::MigrateScenarioAsync(_scenario->Key, progress, _scenario->Showing->Token()));
    if (moved.Success && _scenario->IsOnline() && _scenario->HasUpdate()) {
        co_await UpdateAsync();
        // The update is now in the queue, or has failed and shown its notice. Dismissing the guard
        // keeps _isMigrating set while the queue works, until OnDownloadStateChanged clears it,
        // and keeps a refresh from replacing a failure notice.
        finish.Dismiss();
    } else if (moved.NotEnoughSpace) {
        // The guard's Refresh would overwrite the storage notice, so its work is done by hand,
        // with the notice last.
        finish.Dismiss();
        _isMigrating = false;
        ShowIdle();
        _panel->SetNotification(L::ScenarioDetails_Notification_NotEnoughStorage());
    }
}

Task<> ScenarioDownload::RedownloadAsync(MediaSize quality)
{
    // Everything that can be checked or fetched is dealt with before the deletion, so that a
    // failure up to here leaves the existing copy in place.
    const bool canStart = _scenario->IsOnline() && _scenario->HasEnoughDownloadSpace(quality);
    std::optional<ScenarioData> data;
    if (canStart)
        data = co_await _scenario->FetchScenarioDataAsync(_scenario->Showing->Token());
    if (!data)
        co_return ShowFailure(quality);

    // From here on it must be seen through, whatever becomes of the screen.
    if (const auto deleted = co_await _scenario->Downloads().DeleteScenarioAsync(_scenario->Key); !deleted.IsSuccess)
        Log::Warning(Logs::ScenarioDetailsPresenter, "Delete for re-download failed — {}", deleted.Error);
    else
        _scenario->Downloads().EnqueueDownload(std::move(*data), quality);
    Refresh();
}

Task<> ScenarioDownload::DeleteAsync()
{
    if (!co_await _scenario->Showing->ConfirmAsync({.Title = L::ScenarioDetails_Message_DeleteConfirmation(),
                                                    .ActionText = L::ScenarioDetails_Button_DeleteConfirmation()}))
        co_return;
    // Shown ahead of the result. If the deletion fails, the Refresh below puts back the state that
    // the device really has.
    _panel->SetDownloadState(DownloadState::NotDownloaded);
    if (const auto deleted = co_await _scenario->Downloads().DeleteScenarioAsync(_scenario->Key); !deleted.IsSuccess)
        Log::Warning(Logs::ScenarioDetailsPresenter, "Delete failed — {}", deleted.Error);
    Refresh();
}

void ScenarioDownload::Cancel()
{
    // One request at a time: a second press neither restarts the wait nor cancels again.
    if (_cancelPending)
        return;
    // The wait and the lock are in place before the request goes out, so a closing event raised
    // during CancelDownload itself would still find them and clear them.
    _cancelPending = MainLoop::Current().After(CancelConfirmationWait, [this] {
        EndCancelWait();
        Refresh();
    });
    _panel->SetInteractionLocked(true);
    _scenario->Downloads().CancelDownload(_scenario->Key);
}

std::optional<DownloadQueueSnapshot> ScenarioDownload::QueueEntry() const
{
    for (const auto& entry : _scenario->Downloads().GetQueueSnapshot()) {
        if (entry.Key == _scenario->Key && IsUnderWay(entry.Status))
            return entry;
    }
    return std::nullopt;
}

void ScenarioDownload::ShowActive(DownloadStatus status, float progress)
{
    // Offline, a running download is only waiting.
    const bool isRunning = status == DownloadStatus::Downloading && _scenario->IsOnline();
    // A migration outranks the queue's own status, so the update that follows it still appears as
    // part of the migration, with its progress when it is running.
    _panel->SetDownloadState(_isMigrating ? DownloadState::Migrating
                             : isRunning  ? DownloadState::Downloading
                                          : DownloadState::Queued);
    if (isRunning) {
        _panel->SetDownloadProgress(progress);
    } else if (!_isMigrating) {
        _panel->SetWaitingForOtherDownload(
            std::ranges::any_of(_scenario->Downloads().GetQueueSnapshot(), [this](const DownloadQueueSnapshot& other) {
                // The scenario's own entry is excluded: offline it may have the status Downloading
                // and still be shown as queued.
                return other.Status == DownloadStatus::Downloading && other.Key != _scenario->Key;
            }));
    }
}

void ScenarioDownload::ShowIdle()
{
    if (NeedsMigration()) {
        _panel->SetDownloadState(DownloadState::MigrationAvailable);
    } else if (_scenario->IsDownloaded()) {
        const bool canUpdate = _scenario->IsOnline() && _scenario->HasUpdate();
        // Offline, a pending update is not offered and the copy on the device is shown as plainly
        // downloaded.
        _panel->SetDownloadState(canUpdate ? DownloadState::UpdateAvailable : DownloadState::Downloaded);
    } else {
        _panel->SetDownloadState(DownloadState::NotDownloaded);
        // The button stays: nothing tells the screen that space has been freed, so a press is what checks again.
        if (_scenario->IsVersionSupported && !_scenario->HasEnoughDownloadSpace(_scenario->GetEffectiveQuality()))
            _panel->SetNotification(L::ScenarioDetails_Notification_NotEnoughStorage());
    }
}

std::string ScenarioDownload::GetNotificationText() const
{
    // The order is the priority. An unsupported version outweighs everything, and a scenario
    // already on the device needs no network, so being offline is mentioned only for one that is
    // not.
    if (!_scenario->IsVersionSupported)
        return L::ScenarioDetails_Message_NotificationNotCompatible();
    if (_scenario->IsDownloaded())
        return {};
    if (!_scenario->IsOnline())
        return L::ScenarioDetails_Message_NotificationNoNetwork();
    // A failure from an earlier attempt is not mentioned while a new one is queued or running.
    const bool hasFailed = !IsActive() && _scenario->Downloads().HasFailedDownload(_scenario->Key);
    return hasFailed ? L::ScenarioDetails_Message_NotificationDownloadFailed() : "";
}

void ScenarioDownload::ShowFailure(MediaSize quality)
{
    // Refresh sets a notice of its own, so the specific one has to follow it. Lack of space is
    // named first, then a missing network, and the general failure only when neither explains it.
    Refresh();
    if (!_scenario->HasEnoughDownloadSpace(quality))
        _panel->SetNotification(L::ScenarioDetails_Notification_NotEnoughStorage());
    else if (_scenario->IsOnline())
        _panel->SetNotification(L::ScenarioDetails_Message_NotificationDownloadFailed());
    else
        _panel->SetNotification(L::ScenarioDetails_Message_NotificationNoNetwork());
}

void ScenarioDownload::OnDownloadStateChanged(const DownloadQueueEvent& change)
{
    if (IsUnderWay(change.Status))
        return ShowActive(change.Status, change.Progress);
    // Pending neither changes the panel nor ends anything, so a cancellation or migration goes on
    // waiting.
    if (change.Status == DownloadStatus::Pending)
        return;

    // From here the status is a closing one, whether completed, failed or cancelled. The lock and
    // the migration mark go first, since the refresh depends on them.
    EndCancelWait();
    _isMigrating = false;
    if (change.Status == DownloadStatus::Failed)
        ShowFailure(_scenario->GetEffectiveQuality());
    else
        Refresh();
    // Raised last, so that listeners find IsBusy already false and the panel up to date.
    Ended.Raise(change.Status == DownloadStatus::Completed);
}

void ScenarioDownload::EndCancelWait()
{
    // Resetting the subscription also drops the timer, so it cannot unlock the panel during a
    // later cancellation.
    _cancelPending.Reset();
    _panel->SetInteractionLocked(false);
}

} // namespace ViviruZI::Application
