/*
 * Works through queued scenarios one attempt at a time. Add and Cancel change the shared _queue,
 * while ProcessQueueAsync takes the first waiting item, runs its fetch beside an offline monitor
 * and sends the outcome to one of four endings: completed, interrupted, abandoned, or retried and
 * finally failed. Events go out after the queue has changed, so a handler that looks up a key sees
 * the new state. After a cancellation the folder is deleted apart from the loop; _abandoned,
 * _deletion and a fresh look-up of the key keep that from removing what a newer download has
 * stored.
 */
#include "Platform/Downloads/DownloadQueue.h"

#include "Core/Async/Waits.h"
#include "Core/Json/EnumTable.h"
#include "Core/Log.h"
#include "Core/ScopeExit.h"
#include "Data/Lookup/ScenarioExtensions.h"
#include "Platform/Downloads/OfflineWatchdog.h"
#include "Platform/Downloads/ScenarioFetch.h"
#include "Platform/Downloads/ScenarioRepair.h"
#include "Platform/LogCategories.h"

#include <algorithm>

namespace ViviruZI::Platform {
namespace {

constexpr const char* OfflineInterruptedError = "Download did not recover after connection loss";
/// Gives the cancelled transfers time to let go of their files.
constexpr auto CleanupPause = 500ms;
constexpr int CleanupTries = 3;

/// A scenario that speaks fetches its speech model along; without the model it plays without voice control.
Task<> FetchVoiceModelAsync(std::shared_ptr<IVoiceModelStore> store, std::string locale)
{
    // Complete does not await this task, so a failure is logged here and leaves the finished
    // download untouched.
    try {
        co_await store->EnsureModelAsync(locale, {});
    } catch (const std::exception& error) {
        Log::Warning(Logs::Voice, "the speech model for '{}' did not come with the scenario: {}", locale, error.what());
    }
}

} // namespace

DownloadQueue::DownloadQueue(std::shared_ptr<const DownloadContext> context,
                             std::shared_ptr<IVoiceModelStore> voiceModelStore)
    : _context(std::move(context)), _voiceModelStore(std::move(voiceModelStore))
{
}

bool DownloadQueue::Add(ScenarioData scenario, MediaSize mediaSize, bool isUpdate)
{
    // The key is taken first, because the scenario is moved into the item below.
    const auto key = GetKey(scenario);
    // An item stays in _queue while it downloads, so this also turns away a scenario whose
    // transfer is running.
    if (FindItem(key)) {
        Log::Warning(Logs::Plain, "Scenario already in download queue: {}", key.Value);
        return false;
    }

    _queue.push_back(std::make_shared<DownloadQueueItem>(std::move(scenario), key, mediaSize, isUpdate));
    Log::Info(Logs::Plain, "Enqueued {}: {} at quality: {}", isUpdate ? "update" : "download", key.Value, mediaSize);
    _context->FireEvent({key, DownloadStatus::Queued});
    return true;
}

// A waiting item has no transfer and is removed at once. An active one is merely signalled: it
// stays in the queue until its fetch returns and ProcessQueueAsync removes it. For an unknown key
// the request still goes to the downloader, which may have a transfer under that name.
void DownloadQueue::Cancel(const ScenarioKey& key)
{
    const auto item = FindItem(key);
    if (!item) {
        _context->Downloader->CancelDownload(key.Value);
        Log::Info(Logs::Plain, "Cancelled download (not in queue): {}", key.Value);
    } else if (item->Status == DownloadStatus::Queued) {
        Log::Info(Logs::Plain, "Removed queued download: {}", key.Value);
        Remove(item, DownloadStatus::Cancelled);
    } else {
        // The token is cancelled before the transfer, so that when the transfer ends the loop
        // finds the cancellation and does not count a failed attempt.
        item->Cts.Cancel();
        _context->Downloader->CancelDownload(key.Value);
        Log::Info(Logs::Plain, "Cancelled active download: {}", key.Value);
    }
}

std::vector<DownloadQueueSnapshot> DownloadQueue::Snapshot() const
{
    std::vector<DownloadQueueSnapshot> entries;
    for (const auto& item : _queue)
        entries.push_back(
            {item->Key, item->Scenario.Name, item->Status, item->Progress, item->FilesCompleted, item->TotalFiles});
    return entries;
}

DownloadQueue::Item DownloadQueue::FindItem(const ScenarioKey& key) const
{
    const auto found = std::ranges::find_if(_queue, [&](const Item& item) { return item->Key.Value == key.Value; });
    return found == _queue.end() ? nullptr : *found;
}

DownloadQueue::Item DownloadQueue::FirstWaiting() const
{
    const auto found = std::ranges::find(_queue, DownloadStatus::Queued, &DownloadQueueItem::Status);
    return found == _queue.end() ? nullptr : *found;
}

void DownloadQueue::Remove(const Item& item, DownloadStatus finalStatus, std::string error)
{
    // The erase comes before the event, because DownloadScenarioAsync ignores a Cancelled event
    // while the key is still found in the queue. The item is read again after the erase, so
    // callers must pass a pointer of their own and not a reference into _queue.
    std::erase(_queue, item);
    _context->FireEvent({.Key = item->Key, .Status = finalStatus, .Error = std::move(error)});
}

// A second call returns at once, since the running loop also picks up items added meanwhile.
// Before each attempt the loop acquires _deletion and releases it immediately: that waits out a
// deletion in progress, and a later one finds the key in the queue and skips it.
Task<> DownloadQueue::ProcessQueueAsync()
{
    if (std::exchange(_isProcessing, true))
        co_return;
    const ScopeExit done([this] { _isProcessing = false; });

    while (const auto item = FirstWaiting()) {
        // Set before the first wait, so a Cancel that arrives from here on takes the active path
        // and signals the token.
        item->Status = DownloadStatus::Downloading;
        _context->FireEvent({item->Key, DownloadStatus::Downloading, item->Progress, 0, item->TotalFiles});
        (co_await _deletion.AcquireAsync()).Reset();

        // Each attempt has its own monitor, which is stopped as soon as the fetch returns so that
        // it cannot cancel a later attempt of the same item.
        CancellationTokenSource monitor;
        MonitorOfflineAsync(_context, item, monitor.Token()).Forget();
        const auto fetch = std::make_shared<ScenarioFetch>(_context, item);
        const auto result =
            co_await (item->IsUpdate ? fetch->UpdateScenarioInternalAsync() : fetch->DownloadScenarioInternalAsync());
        monitor.Cancel();

        // The order matters. A success counts even if a cancellation came too late to stop it, and
        // an offline interruption is tested before the token because the watchdog cancels as well.
        // Abandoning is not awaited, so the next item need not wait for the folder to go; a retry
        // is awaited, so its temporary files are cleared before another attempt.
        if (result.IsSuccess)
            Complete(item);
        else if (item->OfflineInterrupted)
            Interrupt(item);
        else if (item->Cts.IsCancellationRequested())
            AbandonAsync(item).Forget();
        else
            co_await RetryOrFailAsync(item, result.Error);
    }
}

void DownloadQueue::Complete(const Item& item)
{
    std::erase(_queue, item);
    // If a scenario is cancelled, queued again and completed before the old deletion gets its
    // turn, the queue no longer holds the key. Its absence from _abandoned is then what stops the
    // deletion from removing the finished files.
    _abandoned.erase(item->Key.Value);
    _context->FireEvent({item->Key, DownloadStatus::Completed, 1, item->TotalFiles, item->TotalFiles});

    if (item->Scenario.VoiceEnabled == true && !item->Scenario.Locale.empty())
        FetchVoiceModelAsync(_voiceModelStore, item->Scenario.Locale).Forget();
}

void DownloadQueue::Interrupt(const Item& item)
{
    Log::Warning(Logs::Plain, "Download interrupted — offline: {}", item->Key.Value);
    Remove(item, DownloadStatus::Failed, OfflineInterruptedError);
    // An interrupted update loses its folder, whereas a full download loses only its temporary
    // files and can resume from the rest.
    CleanUpAsync(item->Key, item->IsUpdate, "Failed to cleanup offline-interrupted scenario").Forget();
}

// The item is taken by value because this coroutine outlives the loop's own pointer. The first
// event goes out before the cleanup pause, so listeners learn of the cancellation without delay.
Task<> DownloadQueue::AbandonAsync(Item item)
{
    Remove(item, DownloadStatus::Cancelled);
    // The second event tells the screens that the folder is gone.
    if (co_await CleanUpAsync(item->Key, true, "Failed to cleanup cancelled scenario"))
        _context->FireEvent({item->Key, DownloadStatus::Cancelled});
}

Task<> DownloadQueue::RetryOrFailAsync(Item item, std::string error)
{
    // The count rises before the comparison, so MaxRetries excludes the first attempt: with a
    // limit of 3, the fourth failure is final.
    if (++item->RetryCount > MaxRetries) {
        Log::Error(Logs::Plain, "Download failed after {} retries: {}", MaxRetries, item->Key.Value);
        Remove(item, DownloadStatus::Failed, error.empty() ? "Download failed after max retries" : error);
        // Half an update belongs to neither version, whereas a full download can resume with the files that it has.
        co_await CleanUpAsync(item->Key, item->IsUpdate, "Failed to cleanup after failure");
        co_return;
    }

    // The item moves to the end, so other waiting scenarios get their turn before it is tried
    // again. The event says Queued and carries the retry text in Error, which
    // DownloadScenarioAsync does not take for an outcome.
    item->Status = DownloadStatus::Queued;
    std::erase(_queue, item);
    _queue.push_back(item);
    Log::Info(Logs::Plain, "Retrying download ({}/{}): {}", item->RetryCount, MaxRetries, item->Key.Value);
    _context->FireEvent({.Key = item->Key,
                         .Status = DownloadStatus::Queued,
                         .Error = fmt::format("Retrying ({}/{})...", item->RetryCount, MaxRetries)});
    co_await CleanUpAsync(item->Key, false, "Failed to cleanup temp files before retry");
}

// Standard exceptions end here as a log line and false, which lets Interrupt start it without
// awaiting. The key is a copy, since the item may be gone before the cleanup ends.
Task<bool> DownloadQueue::CleanUpAsync(ScenarioKey key, bool wholeScenario, const char* failureText)
{
    try {
        if (wholeScenario)
            co_await CleanupCancelledScenarioAsync(key);
        else
            CleanupScenarioTempFiles(*_context, key);
        co_return true;
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "{}: {}", failureText, error.what());
        co_return false;
    }
}

Task<> DownloadQueue::CleanupCancelledScenarioAsync(ScenarioKey key)
{
    _abandoned.insert(key.Value);
    for (int attempt = 1;; ++attempt) {
        // The pauses are 500, 500 and 1000 ms for attempts 1, 2 and 3, so the last attempt starts
        // after at least two seconds.
        co_await Delay(CleanupPause * std::max(attempt - 1, 1));
        const auto deleting = co_await _deletion.AcquireAsync();
        // Checked only after the pause and with the semaphore held, since the user may have queued
        // the scenario again in between. The semaphore is held through the deletion and released
        // before the next pause.
        if (FindItem(key) || !_abandoned.contains(key.Value)) {
            Log::Info(Logs::Plain, "Skipping cancelled-scenario cleanup — a new download for {} is active", key.Value);
            co_return;
        }

        try {
            co_await _context->Storage->DeleteScenarioAsync(key);
            Log::Info(Logs::Plain, "Cleaned up cancelled scenario: {}", key.Value);
            co_return;
        } catch (const std::exception&) {
            // The last failure is passed on to CleanUpAsync, which logs it.
            if (attempt == CleanupTries)
                throw;
            Log::Debug(Logs::Plain, "Retry cleanup for cancelled scenario {} (attempt {})", key.Value, attempt);
        }
    }
}

} // namespace ViviruZI::Platform
