#include "Platform/Internal/Storage/AttemptQueueFile.h"

#include "Core/Async/WorkerPool.h"
#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Core/Time/DateTime.h"

#include "Platform/Internal/Storage/StoreArguments.h"
#include "Platform/Internal/StorageService.h"
#include "Platform/LogCategories.h"
#include <charconv>

namespace ViviruZI::Platform {
namespace {

/// The key store's name for the queue, once it has been sealed.
constexpr std::string_view SealedKind = "pending attempts";

/// Longer than any attempt waits in the queue, so that an older copy of the file, put back, delivers nothing twice.
constexpr std::chrono::days DeliveredMemory{90};

struct Delivery {
    std::string Id;
    std::int64_t NotedAt = 0;
};

/// Lines of an id and the Unix time of its delivery. A line without a time, as earlier versions wrote them or as a
/// crash cut one short, counts as noted now.
std::vector<Delivery> ReadJournal(std::string_view text)
{
    std::vector<Delivery> deliveries;
    const std::int64_t now = DateTime::UtcNow().ToUnixSeconds();
    for (const auto& line : Split(text, '\n')) {
        const auto words = Split(Trim(line), ' ');
        if (words.empty() || words[0].empty())
            continue;
        std::int64_t notedAt = now;
        if (words.size() > 1)
            std::from_chars(words[1].data(), words[1].data() + words[1].size(), notedAt);
        deliveries.push_back({std::string(words[0]), notedAt});
    }
    return deliveries;
}

/// The text of a queue cut after each comma between its attempts, so that each attempt is sealed on its own; the
/// brackets of the list go with the first attempt and the last.
std::vector<std::string_view> AttemptPieces(std::string_view json)
{
    std::vector<std::string_view> pieces;
    int depth = 0;
    bool inString = false;
    size_t start = 0;
    for (size_t at = 0; at < json.size(); ++at) {
        const char c = json[at];
        if (inString) {
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && depth == 1) {
            pieces.push_back(json.substr(start, at + 1 - start));
            start = at + 1;
        }
    }
    pieces.push_back(json.substr(start));
    return pieces;
}

/// The attempts whose pieces passed their check, as a list of their own.
std::string ReadableAttempts(const Sealer::Opened& opened)
{
    if (opened.FailedCount() == 0)
        return opened.Joined();
    std::string json = "[";
    for (size_t index = 0; index < opened.Pieces.size(); ++index) {
        if (!opened.Pieces[index])
            continue;
        std::string attempt = Trim(*opened.Pieces[index]);
        if (index == 0 && attempt.starts_with('['))
            attempt = Trim(attempt.substr(1));
        if (index + 1 == opened.Pieces.size() && attempt.ends_with(']'))
            attempt = Trim(attempt.substr(0, attempt.size() - 1));
        if (attempt.ends_with(','))
            attempt = Trim(attempt.substr(0, attempt.size() - 1));
        if (!attempt.empty())
            json += fmt::format("{}\n  {}", json.size() > 1 ? "," : "", attempt);
    }
    return json + "\n]";
}

} // namespace

AttemptQueueFile::AttemptQueueFile(SealedFile current, SealedFile legacy)
    : _current(std::move(current)),
      _legacy(std::move(legacy)),
      _journal(_current.Path().parent_path() / "delivered_attempts"),
      _formerSealedMark(_current.Path().parent_path() / "queue_sealed")
{
}

Task<void> AttemptQueueFile::Save(std::string json, CancellationToken ct)
{
    RequireNotEmpty(json, "JSON");
    co_await _current.WritePiecesAsync(AttemptPieces(json), ct);
    co_await ForgetDelivered();
}

void AttemptQueueFile::MarkSealed() const
{
    try {
        // A legacy queue waiting for its turn beside a plain one comes from the same version, and keeps its turn.
        if (!HasSealed() && _legacy.Exists()) {
            if (const std::string stored = _legacy.ReadStored(); !stored.empty() && !Sealer::IsSealed(stored))
                _legacy.Write(stored);
        }
        _current.Seals().NoteSealed(SealedKind);
    } catch (const std::exception& error) {
        Log::Debug(Logs::Plain, "The mark of a sealed queue is not written for now: {}", error.what());
    }
}

bool AttemptQueueFile::HasSealed() const
{
    if (_current.Seals().HasSealed(SealedKind))
        return true;
    if (!Files::Exists(_formerSealedMark))
        return false;
    TakeOverFormerMark();
    return true;
}

// Earlier releases kept the mark beside the queue. It can only make the device refuse more, so it is taken over; it is
// removed only once the key store holds it.
void AttemptQueueFile::TakeOverFormerMark() const
{
    try {
        if (!Files::Exists(_formerSealedMark))
            return;
        _current.Seals().NoteSealed(SealedKind);
        Files::Remove(_formerSealedMark);
        Log::Info(Logs::Plain, "The mark of a sealed queue is kept with the sealing key from now on");
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "The mark of a sealed queue is not taken over for now: {}", error.what());
    }
}

bool AttemptQueueFile::IsUnsealedInstead(std::string_view stored) const
{
    return !stored.empty() && !Sealer::IsSealed(stored) && HasSealed();
}

bool AttemptQueueFile::RefusedAsPlain(const SealedFile& file, std::string_view stored) const
{
    if (!IsUnsealedInstead(stored))
        return false;
    file.CopyAside(_current.Path().parent_path());
    Log::Warning(Logs::Plain, "{} is not sealed, though this device seals its queue, and is kept aside unread",
                 file.Path().filename().string());
    file.Delete();
    return true;
}

Task<std::optional<StoredAttempts>> AttemptQueueFile::Load(CancellationToken ct)
{
    co_return Interpret(co_await _current.ReadStoredAsync(ct));
}

std::optional<StoredAttempts> AttemptQueueFile::LoadNow() const
{
    return Interpret(_current.Exists() ? std::optional(_current.ReadStored()) : std::nullopt);
}

void AttemptQueueFile::SaveNow(std::string_view json) const
{
    RequireNotEmpty(json, "JSON");
    _current.WritePieces(AttemptPieces(json));
    ForgetDeliveredNow();
}

std::optional<StoredAttempts> AttemptQueueFile::Interpret(std::optional<std::string> stored) const
{
    // Only a version that did not seal wrote plain text, and this device has sealed its queue since.
    if (stored && RefusedAsPlain(_current, *stored))
        stored.reset();
    if (stored) {
        const Sealer::Opened opened = _current.Seals().Open(*stored);
        if (opened.IsWhole)
            return StoredAttempts{.Json = opened.Joined()};

        // What fails its check is never read: it may have been changed by someone without the key. The file as it is
        // stays aside, in case it was sealed with a key that may come back, and the attempts that pass are delivered.
        _current.CopyAside(_current.Path().parent_path());
        const size_t failed = opened.FailedCount();
        if (failed < opened.Pieces.size()) {
            Log::Warning(Logs::Plain,
                         "pending_attempts.json fails its seal check in {} of its {} part(s), which are kept aside "
                         "unread; the attempts in the other parts are read",
                         failed, opened.Pieces.size());
            return StoredAttempts{.Json = ReadableAttempts(opened), .Recovered = true};
        }
        Log::Warning(Logs::Plain, "pending_attempts.json fails its seal check and is kept aside unread");
        _current.Delete();
    }
    if (std::optional<std::string> json = MoveLegacyFile())
        return StoredAttempts{.Json = std::move(*json)};
    return std::nullopt;
}

Task<void> AttemptQueueFile::Delete(CancellationToken ct)
{
    if (_current.Exists())
        co_await _current.DeleteAsync(ct);
    co_await ForgetDelivered();
}

void AttemptQueueFile::KeepAside(std::string_view unreadable) const
{
    _current.KeepAside(unreadable);
}

Task<bool> AttemptQueueFile::NoteDelivered(std::string id)
{
    try {
        const std::string line = fmt::format("{} {}\n", id, DateTime::UtcNow().ToUnixSeconds());
        co_await RunOnWorker([journal = _journal, line] { Files::Append(journal, line); });
        co_return true;
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "Could not note the delivery of attempt {}; it may be sent again: {}", id,
                     error.what());
        co_return false;
    }
}

Task<std::set<std::string>> AttemptQueueFile::LoadDelivered()
{
    return RunOnWorker([self = shared_from_this()] { return self->LoadDeliveredNow(); });
}

std::set<std::string> AttemptQueueFile::LoadDeliveredNow() const
{
    std::set<std::string> ids;
    try {
        for (auto& delivery : ReadJournal(Files::ReadIfExists(_journal).value_or("")))
            ids.insert(std::move(delivery.Id));
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "The journal of delivered attempts cannot be read; some may be sent again: {}",
                     error.what());
    }
    return ids;
}

void AttemptQueueFile::RescueLegacyFile() const
{
    if (!_current.Exists())
        MoveLegacyFile();
}

// Without a wait, so that clearing the cache can never come between the read and the delete.
std::optional<std::string> AttemptQueueFile::MoveLegacyFile() const
{
    if (!_legacy.Exists() || RefusedAsPlain(_legacy, _legacy.ReadStored()))
        return std::nullopt;

    std::optional<std::string> json = _legacy.Read();
    if (!json)
        return std::nullopt;
    if (!json->empty()) {
        _current.WritePieces(AttemptPieces(*json));
        Log::Info(Logs::Plain, "Migrated pending attempts from Cache/ to PendingEvents/");
    }
    _legacy.Delete();
    if (!json->empty())
        MarkSealed();
    return json;
}

Task<void> AttemptQueueFile::ForgetDelivered()
{
    return RunOnWorker([self = shared_from_this()] { self->ForgetDeliveredNow(); });
}

void AttemptQueueFile::ForgetDeliveredNow() const
{
    MarkSealed();
    // The attempts have left the file, but an older copy of it may come back: they are forgotten only once they are
    // too old to be sent in any case.
    try {
        const auto text = Files::ReadIfExists(_journal);
        if (!text)
            return;
        const std::int64_t oldest = (DateTime::UtcNow() - DeliveredMemory).ToUnixSeconds();
        std::string kept;
        for (const auto& [id, notedAt] : ReadJournal(*text)) {
            if (notedAt >= oldest)
                kept += fmt::format("{} {}\n", id, notedAt);
        }
        if (kept.empty())
            Files::Remove(_journal);
        else if (kept != *text)
            Files::Replace(_journal, kept);
    } catch (const std::exception& error) {
        Log::Debug(Logs::Plain, "The journal of delivered attempts is not pruned for now: {}", error.what());
    }
}

} // namespace ViviruZI::Platform
