#pragma once

#include "BackgroundDownloader/DownloadRules.h"
#include "Core/Async/AsyncSemaphore.h"
#include "Data/Result.h"
#include "Data/Services/IVoiceModelStore.h"
#include "Platform/Downloads/DownloadContext.h"
#include "Platform/Downloads/DownloadQueueItem.h"

#include <set>

namespace ViviruZI::Platform {

/// Runs downloads and updates one at a time, retries those that fail and clears away what an unfinished one leaves.
/// It lives in memory only; after a restart `ScenarioRepair` puts the disk in order.
class DownloadQueue : public std::enable_shared_from_this<DownloadQueue> {
public:
    static constexpr int MaxRetries = BackgroundDownloader::DownloadRules::MaxAttemptRetries;

    DownloadQueue(std::shared_ptr<const DownloadContext> context, std::shared_ptr<IVoiceModelStore> voiceModelStore);

    /// Puts the scenario at the end of the queue, and tells whether it was not there already.
    bool Add(ScenarioData scenario, MediaSize mediaSize, bool isUpdate);
    /// Works through the queue, one attempt at a time, unless that runs already.
    Task<> ProcessQueueAsync();
    void Cancel(const ScenarioKey& key);

    std::shared_ptr<const DownloadQueueItem> Find(const ScenarioKey& key) const { return FindItem(key); }
    std::vector<DownloadQueueSnapshot> Snapshot() const;

private:
    using Item = std::shared_ptr<DownloadQueueItem>;

    Item FindItem(const ScenarioKey& key) const;
    Item FirstWaiting() const;
    void Remove(const Item& item, DownloadStatus finalStatus, std::string error = {});

    void Complete(const Item& item);
    void Interrupt(const Item& item);
    Task<> AbandonAsync(Item item);
    Task<> RetryOrFailAsync(Item item, std::string error);

    /// Tells whether it succeeded, and otherwise logs `failureText` with the reason.
    Task<bool> CleanUpAsync(ScenarioKey key, bool wholeScenario, const char* failureText);
    Task<> CleanupCancelledScenarioAsync(ScenarioKey key);

    std::shared_ptr<const DownloadContext> _context;
    std::shared_ptr<IVoiceModelStore> _voiceModelStore;

    /// In processing order, at most one for each key.
    std::vector<Item> _queue;
    bool _isProcessing = false;
    /// The keys whose folders wait to be deleted. A download that completes meanwhile takes its key out.
    std::set<std::string> _abandoned;
    /// Held while a folder is being deleted, so that no attempt starts to fill it at that moment.
    AsyncSemaphore _deletion;
};

} // namespace ViviruZI::Platform
