#pragma once

#include "Core/Async/AsyncSemaphore.h"
#include "Core/Event.h"
#include "Data/Attempts/PendingAttempt.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace ViviruZI::Platform {

class SealedFile;
class StorageService;
struct StoredAttempts;

/// The durable queue of finished runs. Every operation reads the file afresh, under a lock that all instances share,
/// so a migration may make a queue of its own beside that of the event service.
///
/// A file that cannot be read or written fails the operation and stays as it is. Of one that is damaged, what can be
/// read is kept and the rest set aside.
class AttemptQueue : public std::enable_shared_from_this<AttemptQueue> {
public:
    using Attempts = std::vector<PendingAttempt>;
    using Change = std::function<void(Attempts&)>;
    /// When a queued attempt first reaches the file: with the queue's next change, or before `QueueAttemptAsync`
    /// returns, for an attempt small enough to be written on the calling thread that a kill at the next moment must
    /// not lose.
    enum class Sealing { InTurn, AtOnce };

    AttemptQueue(std::shared_ptr<StorageService> storageService);

    /// Raised with `HasUnsaved` whenever that changes.
    Event<bool> UnsavedChanged;

    /// Never throws. An attempt that could not be saved is reported in the log and kept in memory, where it counts as
    /// part of the queue until a later change saves it.
    Task<> QueueAttemptAsync(PendingAttempt attempt, Sealing sealing = Sealing::InTurn);
    Task<> RemoveAttemptAsync(std::string id);
    /// Leaves the attempt out from now on, even if the process ends before the file is next written. Never throws.
    Task<> NoteDeliveredAsync(std::string id);

    /// Attempts that live only in memory, because the file could not be saved; the end of the process loses them.
    bool HasUnsaved() const { return !_unsaved.empty(); }
    /// Tries once more to save them. Never throws.
    Task<> RetrySaveAsync();
    /// The same, at once and without the lock, for the end of the program when no task runs any more.
    void SaveUnsavedNow();
    /// The one way to change the file: load, apply the change, save. The token only cancels the wait for the lock.
    Task<> UpdatePendingAsync(Change change, CancellationToken token = {});

    Task<Attempts> ListAsync(CancellationToken token = {});
    /// As `ListAsync`, after giving a lasting id to every attempt that has none.
    Task<Attempts> SnapshotPendingWithIdsAsync(CancellationToken token);
    /// False also when the file cannot be read.
    Task<bool> IsQueueEmptyAsync();

    /// Appends attempts from elsewhere, but none whose id or whose events are queued already, so it is safe to repeat.
    /// Gives the number added; once it has returned, the source may be deleted.
    Task<int> ImportAsync(Attempts attempts);
    /// Imports another queue file and then deletes it. One that cannot be understood is left alone, with an exception.
    Task<int> MergeFileAsync(SealedFile other);

    /// The start of a file's text for the log, with everything masked that could be part of a token.
    static std::string Head(std::string_view text);

private:
    /// Saves what was read at once when the file needs it, unless the caller is about to save anyway.
    Task<Attempts> LoadPendingAttemptsAsync(bool mayRepair);
    Task<> SavePendingAttemptsAsync(Attempts attempts);
    /// Gives the readable attempts; when the text is damaged, sets the rest aside, and says whether the file is to be
    /// replaced by the attempts given.
    std::pair<Attempts, bool> Interpret(const std::optional<StoredAttempts>& stored,
                                        const std::set<std::string>& delivered) const;
    void AppendUnsaved(Attempts& attempts) const;
    /// Writes the file with the unsaved attempts in it, on this thread; they stay unsaved until a change saves them.
    void WriteUnsavedNow() const;
    /// Runs `change` on the unsaved attempts, and tells when they come or go.
    void ChangeUnsaved(const std::function<void(Attempts&)>& change);

    std::shared_ptr<StorageService> _storageService;
    std::shared_ptr<AsyncSemaphore> _pendingLock;
    size_t _lastPersistedCount = 0;
    /// Counts the attempts written at once, so that a save that was on its way meanwhile writes them again.
    size_t _sealedAtOnce = 0;
    Attempts _unsaved;
};

} // namespace ViviruZI::Platform
