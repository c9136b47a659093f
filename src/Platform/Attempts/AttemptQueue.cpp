/*
 * Keeps the attempts in a stored file, and in `_unsaved` those that no completed save has covered
 * yet. A new attempt goes into memory first; `UpdatePendingAsync` then loads the file, adds the
 * unsaved ones, applies a change, saves, and drops from memory what the save contained. Those
 * steps run under an asynchronous lock that queues share. The immediate writes cannot wait for it,
 * so `SavePendingAttemptsAsync` looks afterwards whether one came in between. Loading leaves out
 * attempts noted as delivered and rescues what it can from damaged text.
 */
#include "Platform/Attempts/AttemptQueue.h"

#include "Core/Crypto/SecureRandom.h"
#include "Core/Json/Json.h"
#include "Core/Log.h"
#include "Core/Required.h"
#include "Core/Text/Strings.h"
#include "Platform/Attempts/QueueEntries.h"
#include "Platform/Internal/Guarded.h"
#include "Platform/Internal/SecretMask.h"
#include "Platform/Internal/Storage/SealedFile.h"
#include "Platform/Internal/StorageService.h"
#include "Platform/LogCategories.h"

#include <algorithm>
#include <set>

namespace ViviruZI::Platform {
namespace {

using Attempts = AttemptQueue::Attempts;

// Queues that live at the same time get the same lock, so the load and save of one cannot mix with
// those of another. The weak pointer lets it go with the last queue. `lock` has to hold the new
// semaphore, or it would be gone at once.
std::shared_ptr<AsyncSemaphore> SharedLock()
{
    static std::weak_ptr<AsyncSemaphore> shared;
    auto lock = shared.lock();
    if (!lock)
        shared = lock = std::make_shared<AsyncSemaphore>();
    return lock;
}

// An empty id finds an attempt that has none yet, which `SnapshotPendingWithIdsAsync` uses.
bool HoldsId(const Attempts& attempts, const std::string& id)
{
    return std::ranges::find(attempts, id, &PendingAttempt::Id) != attempts.end();
}

/// Masks every word that is longer than an attempt's id: in a damaged file a token may have lost its key.
std::string MaskLongWords(std::string_view text)
{
    constexpr size_t IdLength = 36;
    std::string masked;
    while (!text.empty()) {
        // Takes the text up to the next separator, or the separator itself when it comes first; at
        // least one character goes each time, so the loop ends. "ab,cd" is taken as "ab", "," and
        // "cd".
        const auto word = text.substr(0, std::max<size_t>(text.find_first_of(" \t\r\n\",:[]{}"), 1));
        masked += word.size() > IdLength ? "***" : word;
        text.remove_prefix(word.size());
    }
    return masked;
}

} // namespace

AttemptQueue::AttemptQueue(std::shared_ptr<StorageService> storageService)
    : _storageService(Required(std::move(storageService), "storageService")), _pendingLock(SharedLock())
{
}

Task<> AttemptQueue::QueueAttemptAsync(PendingAttempt attempt, Sealing sealing)
{
    // In memory first: whatever fails below, the attempt is still there for the next save.
    ChangeUnsaved([&](Attempts& unsaved) { unsaved.push_back(attempt); });
    if (sealing == Sealing::AtOnce) {
        try {
            // Runs before this coroutine first waits, so the attempt is written before other work
            // gets a turn. The counter tells a save that is under way that the file has changed
            // beneath it.
            WriteUnsavedNow();
            ++_sealedAtOnce;
        } catch (const std::exception& error) {
            LogFailure(Logs::AttemptQueueDiag, "could not write an attempt at once; it waits for the next save", error);
        }
    }
    try {
        size_t queueSize = 0;
        // The change merely counts, as `UpdatePendingAsync` has already added the unsaved attempt.
        // One written at once is not doubled, because the ids are compared.
        co_await UpdatePendingAsync([&](Attempts& attempts) { queueSize = attempts.size(); });
        if (attempt.RoleplayEnd)
            Log::Warning(Logs::AttemptQueueDiag, "queued the end of role-play attempt {} ({}); queue size now {}",
                         attempt.RoleplayEnd->AttemptId, attempt.RoleplayEnd->Reason, queueSize);
        else
            Log::Warning(Logs::AttemptQueueDiag, "queued attempt ({} events); queue size now {}", attempt.Events.size(),
                         queueSize);
    } catch (const std::exception& error) {
        LogFailure(Logs::Plain, "Failed to queue attempt", error);
    }
}

Task<> AttemptQueue::RemoveAttemptAsync(std::string id)
{
    // An empty id would match all attempts that have none yet.
    if (id.empty())
        co_return;

    const auto hasId = [&](const PendingAttempt& attempt) { return attempt.Id == id; };
    // Taken out of memory separately, so that it is gone from there even when the file cannot be
    // loaded.
    ChangeUnsaved([&](Attempts& unsaved) { std::erase_if(unsaved, hasId); });
    co_await UpdatePendingAsync([&](Attempts& attempts) { std::erase_if(attempts, hasId); });
}

Task<> AttemptQueue::NoteDeliveredAsync(std::string id)
{
    if (id.empty())
        co_return;

    const auto permit = co_await _pendingLock->AcquireAsync({});
    size_t wasUnsaved = 0;
    ChangeUnsaved([&](Attempts& unsaved) {
        // An attempt that was still unsaved is not part of `_lastPersistedCount`, so the count
        // stays. Otherwise it drops with the file: of 3 saved, the next load gives 2, which must
        // not look like a loss.
        wasUnsaved = std::erase_if(unsaved, [&](const auto& attempt) { return attempt.Id == id; });
    });
    // The file will seem to hold one attempt fewer, and rightly so.
    if (co_await _storageService->NoteDeliveredAttemptAsync(id) && !wasUnsaved && _lastPersistedCount > 0)
        --_lastPersistedCount;
}

Task<> AttemptQueue::RetrySaveAsync()
{
    if (_unsaved.empty())
        co_return;
    try {
        // The empty change is enough, since each update writes the unsaved attempts along.
        co_await UpdatePendingAsync([](Attempts&) {});
        Log::Info(Logs::AttemptQueueDiag, "saved the attempts that had lived in memory only");
    } catch (const std::exception&) {
        // The save has said why.
    }
}

// Works without waiting, for moments when no coroutine can be run to its end. The number is logged
// before the list is cleared, and a failure leaves the list as it is.
void AttemptQueue::SaveUnsavedNow()
{
    if (_unsaved.empty())
        return;
    try {
        WriteUnsavedNow();
        Log::Info(Logs::AttemptQueueDiag, "saved {} attempt(s) that had lived in memory only", _unsaved.size());
        ChangeUnsaved([](Attempts& unsaved) { unsaved.clear(); });
    } catch (const std::exception& error) {
        LogFailure(Logs::AttemptQueueDiag,
                   fmt::format("{} attempt(s) that could not be saved are lost", _unsaved.size()), error);
    }
}

Task<> AttemptQueue::UpdatePendingAsync(Change change, CancellationToken token)
{
    const auto permit = co_await _pendingLock->AcquireAsync(token);
    // No repair here, because the save below replaces the file anyway.
    auto attempts = co_await LoadPendingAttemptsAsync(false);
    if (attempts.size() < _lastPersistedCount) {
        Log::Error(Logs::AttemptQueueDiag,
                   "queue SHRANK on disk between ops: persisted {}, loaded {}. Attempts lost "
                   "OUTSIDE the queue logic (torn write / external wipe).",
                   _lastPersistedCount, attempts.size());
    }
    // Until the save has succeeded, the file's content is uncertain. With 0, the comparison above
    // cannot raise a false alarm after a failure.
    _lastPersistedCount = 0;

    // Added before the change, so that the change sees saved and unsaved attempts alike.
    AppendUnsaved(attempts);
    change(attempts);
    // The change holds for the unsaved attempts even when this save fails too.
    ChangeUnsaved([&](Attempts& unsaved) {
        // What the change removed leaves memory as well, and the rest take over their new content,
        // such as a raised retry count. The search below therefore finds each one.
        std::erase_if(unsaved, [&](const auto& attempt) { return !HoldsId(attempts, attempt.Id); });
        for (auto& attempt : unsaved)
            attempt = *std::ranges::find(attempts, attempt.Id, &PendingAttempt::Id);
    });

    // Gets a copy, so what it adds for its second write does not show up in `attempts`. When it
    // throws, the unsaved attempts stay in memory.
    co_await SavePendingAttemptsAsync(attempts);
    // Not those that were queued while it was being saved.
    ChangeUnsaved([&](Attempts& unsaved) {
        std::erase_if(unsaved, [&](const auto& attempt) { return HoldsId(attempts, attempt.Id); });
    });
    _lastPersistedCount = attempts.size();
}

Task<Attempts> AttemptQueue::ListAsync(CancellationToken token)
{
    const auto permit = co_await _pendingLock->AcquireAsync(token);
    // May repair, because no save follows that would replace a damaged file.
    auto attempts = co_await LoadPendingAttemptsAsync(true);
    AppendUnsaved(attempts);
    co_return attempts;
}

Task<Attempts> AttemptQueue::SnapshotPendingWithIdsAsync(CancellationToken token)
{
    // Nothing is written unless it must be, so that a full disk does not keep results from being sent.
    auto snapshot = co_await ListAsync(token);
    if (!HoldsId(snapshot, ""))
        co_return snapshot;

    // `ListAsync` has released the lock again, so the queue may have changed since. The snapshot
    // is therefore taken anew inside the change, together with the new ids.
    co_await UpdatePendingAsync(
        [&](Attempts& attempts) {
            for (auto& attempt : attempts) {
                if (attempt.Id.empty())
                    attempt.Id = NewGuid();
            }
            snapshot = attempts;
        },
        token);
    co_return snapshot;
}

Task<bool> AttemptQueue::IsQueueEmptyAsync()
{
    try {
        co_return (co_await ListAsync()).empty();
    } catch (const std::exception&) {
        // An unreadable queue may still hold attempts, so it does not count as empty.
        co_return false;
    }
}

// Skips an attempt whose id is queued already, and also one with the same events and role-play end
// under another id. The set of known content grows with each addition, so two equal attempts
// imported into an empty queue add one.
Task<int> AttemptQueue::ImportAsync(Attempts attempts)
{
    int added = 0;
    co_await UpdatePendingAsync([&](Attempts& queued) {
        // Compared as they are stored, which drops the fractions of a second.
        const auto content = [](const PendingAttempt& attempt) {
            return Json::Write(attempt.Events) + Json::Write(attempt.RoleplayEnd);
        };
        std::set<std::string> knownContent;
        for (const auto& attempt : queued)
            knownContent.insert(content(attempt));

        for (auto& attempt : attempts) {
            const bool hasKnownId = !attempt.Id.empty() && HoldsId(queued, attempt.Id);
            if (!hasKnownId && knownContent.insert(content(attempt)).second) {
                queued.push_back(std::move(attempt));
                ++added;
            }
        }
    });
    co_return added;
}

Task<int> AttemptQueue::MergeFileAsync(SealedFile other)
{
    if (!other.Exists())
        co_return 0;

    // Of a device that has sealed its queue, only what was sealed with its key is read.
    if (const auto stored = co_await other.ReadStoredAsync({});
        stored && !stored->empty() && !Sealer::IsSealed(*stored) && _storageService->HasSealedPendingAttempts())
        throw std::runtime_error(
            fmt::format("{} is not sealed, though this device seals its queue", other.Path().filename().string()));
    const auto text = co_await other.ReadAsync({});
    if (!text)
        throw std::runtime_error(fmt::format("{} cannot be unsealed", other.Path().string()));

    // Imported before the file is deleted: if something fails in between, the file is still there,
    // and merging it again adds no duplicates.
    const int added = co_await ImportAsync(text->empty() ? Attempts() : Json::Read<Attempts>(*text));
    co_await other.DeleteAsync({});
    co_return added;
}

std::string AttemptQueue::Head(std::string_view text)
{
    constexpr size_t HeadLength = 80;
    // Masked before it is cut. Cut first, a token of 200 characters that starts at position 60
    // would shrink to 20, pass for a harmless short word and end up in the log.
    return text.empty() ? "<null/empty>" : Utf16Prefix(MaskLongWords(RedactSecrets(text)), HeadLength);
}

Task<Attempts> AttemptQueue::LoadPendingAttemptsAsync(bool mayRepair)
{
    std::optional<StoredAttempts> stored;
    try {
        stored = co_await _storageService->LoadPendingAttemptsJsonAsync();
    } catch (const std::exception& error) {
        LogFailure(Logs::AttemptQueueDiag, "FAILED to load pending_attempts; the queue is left as it is", error);
        // Passed on rather than taken as an empty queue, which the next save would write over the
        // stored attempts.
        throw;
    }
    auto [attempts, mustReplace] = Interpret(stored, co_await _storageService->LoadDeliveredAttemptsAsync());
    if (mustReplace && mayRepair)
        co_await SavePendingAttemptsAsync(attempts);
    co_return attempts;
}

// Gives the attempts that can be used and whether the file must be replaced. With nothing stored
// that is an empty list and false; with one entry of five damaged and another delivered, it is
// three attempts and true.
std::pair<Attempts, bool> AttemptQueue::Interpret(const std::optional<StoredAttempts>& stored,
                                                  const std::set<std::string>& delivered) const
{
    if (!stored || (stored->Json.empty() && !stored->Recovered))
        return {};

    const std::string& text = stored->Json;
    auto entries = QueueEntries::Read(text);
    // The file sheds them at once, so that the journal can go.
    const bool wereDelivered =
        std::erase_if(entries.Readable, [&](const auto& attempt) { return delivered.contains(attempt.Id); }) > 0;
    if (stored->Recovered) {
        // What is not read back is in the copy of the file that has been set aside.
        Log::Error(Logs::AttemptQueueDiag,
                   "pending_attempts failed its seal check (len={}): {} attempt(s) read "
                   "back from it, and the file itself set aside",
                   Utf16Length(text), entries.Readable.size());
        return {std::move(entries.Readable), true};
    }
    // An intact file needs replacing just when delivered attempts were taken out of it.
    if (!entries.IsDamaged)
        return {std::move(entries.Readable), wereDelivered};

    if (!entries.Readable.empty()) {
        Log::Error(Logs::AttemptQueueDiag,
                   "pending_attempts is damaged (len={}): {} readable attempt(s) kept, {} "
                   "unreadable part(s) set aside. head='{}'",
                   Utf16Length(text), entries.Readable.size(), entries.Unreadable.size(), Head(text));
    } else if (Trim(text) == "null") {
        Log::Error(Logs::AttemptQueueDiag,
                   "pending_attempts deserialised to NULL — CORRUPT (len={}); queue would reset. head='{}'",
                   Utf16Length(text), Head(text));
    } else {
        Log::Error(Logs::AttemptQueueDiag,
                   "FAILED to load/parse pending_attempts (len={}); queue would reset. head='{}'", Utf16Length(text),
                   Head(text));
    }
    // Set aside before the caller replaces the file, which would otherwise take the unreadable
    // parts with it.
    if (!entries.Unreadable.empty())
        _storageService->SetPendingAttemptsAside(Join(entries.Unreadable, "\n"));
    return {std::move(entries.Readable), true};
}

Task<> AttemptQueue::SavePendingAttemptsAsync(Attempts attempts)
{
    // Noted before the first wait, to tell afterwards whether an immediate write took place
    // meanwhile.
    const size_t sealedBefore = _sealedAtOnce;
    try {
        // An empty queue is stored as no file at all.
        if (attempts.empty())
            co_await _storageService->DeletePendingAttemptsJsonAsync();
        else
            co_await _storageService->SavePendingAttemptsJsonAsync(Json::Write(attempts, JsonFormat::Indented));
    } catch (const std::exception&) {
        Log::Error(Logs::Plain, "Failed to save pending attempts");
        // The caller must learn of it, or it would drop the unsaved attempts from memory.
        throw;
    }
    // What was written at once while this save was on its way is not in it, and this save may have replaced it.
    const size_t saved = attempts.size();
    AppendUnsaved(attempts);
    // Both must hold: something was written at once, and this save lacks an unsaved attempt. If 2
    // are being saved while a third is written at once, the list grows to 3 and is written again
    // without waiting.
    if (_sealedAtOnce != sealedBefore && attempts.size() > saved) {
        try {
            _storageService->SavePendingAttemptsJsonNow(Json::Write(attempts, JsonFormat::Indented));
        } catch (const std::exception& error) {
            // Logging is enough, as the attempt is still in `_unsaved` and goes into the next
            // save.
            LogFailure(Logs::AttemptQueueDiag, "could not write again what was written at once", error);
        }
    }
}

void AttemptQueue::WriteUnsavedNow() const
{
    // The file is read again and the delivered ones left out, so that this write neither loses
    // saved attempts nor brings accepted ones back. The flag for replacing is not needed, since
    // the file is rewritten in any case.
    auto attempts =
        Interpret(_storageService->LoadPendingAttemptsJsonNow(), _storageService->LoadDeliveredAttemptsNow()).first;
    AppendUnsaved(attempts);
    _storageService->SavePendingAttemptsJsonNow(Json::Write(attempts, JsonFormat::Indented));
}

// Changes to `_unsaved` go through here, so that listeners hear when `HasUnsaved` flips and not at
// each attempt.
void AttemptQueue::ChangeUnsaved(const std::function<void(Attempts&)>& change)
{
    const bool hadUnsaved = HasUnsaved();
    change(_unsaved);
    if (HasUnsaved() != hadUnsaved)
        UnsavedChanged.Raise(HasUnsaved());
}

void AttemptQueue::AppendUnsaved(Attempts& attempts) const
{
    // A save that reported a failure may have replaced the file all the same.
    for (const auto& attempt : _unsaved) {
        // When both hold the same id, the stored version is kept.
        if (!HoldsId(attempts, attempt.Id))
            attempts.push_back(attempt);
    }
}

} // namespace ViviruZI::Platform
