#pragma once

#include "Platform/Internal/Storage/SealedFile.h"

#include <set>

namespace ViviruZI::Platform {

struct StoredAttempts;

/// The file of undelivered attempts. Whatever it cannot read it keeps, because results must not get lost.
///
/// Beside it lies a journal of the attempts that the platform has accepted. A flush notes each delivery there at once,
/// which costs one small write where a rewrite of the whole queue would cost many, so that a process that ends in the
/// middle of a flush sends again only the one attempt that was on its way. The journal keeps them long after they have
/// left the file, so that an older copy of the file, put back, sends none of them again.
///
/// Once the queue has been sealed here, no plain queue is read, neither in its place nor where earlier versions kept
/// it: only a version that did not seal wrote one, and anybody could have changed it. It is kept aside like one that
/// fails its seal check. That the queue has been sealed is kept by the key store, with the key, out of reach of
/// whoever can delete or replace the queue's own files. A device that never sealed its queue reads its plain one once,
/// and seals it at the next save.
class AttemptQueueFile : public std::enable_shared_from_this<AttemptQueueFile> {
public:
    /// `legacy` is where earlier versions kept the queue.
    AttemptQueueFile(SealedFile current, SealedFile legacy);

    /// Also prunes the journal, whose attempts the caller has left out.
    Task<void> Save(std::string json, CancellationToken ct);
    Task<std::optional<StoredAttempts>> Load(CancellationToken ct);
    Task<void> Delete(CancellationToken ct);
    void KeepAside(std::string_view unreadable) const;

    // The same without a wait, for the end of the program.
    std::optional<StoredAttempts> LoadNow() const;
    void SaveNow(std::string_view json) const;

    Task<bool> NoteDelivered(std::string id);
    Task<std::set<std::string>> LoadDelivered();
    std::set<std::string> LoadDeliveredNow() const;

    /// A legacy queue beside a current one stays where it is: its turn comes when that one has been delivered.
    void RescueLegacyFile() const;

    /// Whether this device has sealed its queue, so that a plain one is not to be read. Throws when that cannot be
    /// told.
    bool HasSealed() const;

    /// Moves the mark of earlier releases into the key store, where deleting the queue's folder cannot undo it. Done
    /// at start, before anything comes to the queue: a device that delivered every run has nothing else to carry it.
    void TakeOverFormerMark() const;

private:
    std::optional<StoredAttempts> Interpret(std::optional<std::string> stored) const;
    std::optional<std::string> MoveLegacyFile() const;
    /// Drops from the journal what is too old to matter, after a save.
    Task<void> ForgetDelivered();
    void ForgetDeliveredNow() const;
    void MarkSealed() const;
    bool IsUnsealedInstead(std::string_view stored) const;
    /// Keeps a plain file aside unread, in the folder of the queue, where this device has sealed its queue.
    bool RefusedAsPlain(const SealedFile& file, std::string_view stored) const;

    SealedFile _current;
    SealedFile _legacy;
    std::filesystem::path _journal;
    /// Where earlier releases said that this device has sealed its queue.
    std::filesystem::path _formerSealedMark;
};

} // namespace ViviruZI::Platform
