#include "Platform/Internal/Storage/AttemptQueueFile.h"

#include "Core/Async/WorkerPool.h"
#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Platform/Internal/Storage/StoreArguments.h"
#include "Platform/Internal/StorageService.h"

namespace ViviruZI::Platform {

AttemptQueueFile::AttemptQueueFile(SealedFile current, SealedFile legacy)
    : _current(std::move(current)),
      _legacy(std::move(legacy)),
      _journal(_current.Path().parent_path() / "delivered_attempts")
{
}

Task<void> AttemptQueueFile::Save(std::string json, CancellationToken ct)
{
    RequireNotEmpty(json, "JSON");
    co_await _current.WriteAsync(json, ct);
    co_await ForgetDelivered();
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
    _current.Write(json);
    ForgetDeliveredNow();
}

std::optional<StoredAttempts> AttemptQueueFile::Interpret(std::optional<std::string> stored) const
{
    if (stored) {
        if (std::optional<std::string> json = _current.Seals().Unseal(*stored))
            return StoredAttempts{.Json = std::move(*json)};

        // The file as it is stays aside, in case it was sealed with a key that may come back; what can be read of it
        // now is delivered meanwhile.
        Log::Warning("pending_attempts.json cannot be unsealed; what can still be read of it is kept");
        _current.CopyAside(_current.Path().parent_path());
        if (std::optional<std::string> recovered = _current.Seals().Recover(*stored))
            return StoredAttempts{.Json = std::move(*recovered), .Recovered = true};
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
        co_await RunOnWorker([journal = _journal, line = id + "\n"] { Files::Append(journal, line); });
        co_return true;
    } catch (const std::exception& error) {
        Log::Warning("Could not note the delivery of attempt {}; it may be sent again: {}", id, error.what());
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
        // A line that a crash cut short names no attempt.
        for (const auto& line : Split(Files::ReadIfExists(_journal).value_or(""), '\n')) {
            if (!Trim(line).empty())
                ids.insert(Trim(line));
        }
    } catch (const std::exception& error) {
        Log::Warning("The journal of delivered attempts cannot be read; some may be sent again: {}", error.what());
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
    if (!_legacy.Exists())
        return std::nullopt;

    std::optional<std::string> json = _legacy.Read();
    if (!json)
        return std::nullopt;
    if (!json->empty()) {
        _current.Write(*json);
        Log::Info("Migrated pending attempts from Cache/ to PendingEvents/");
    }
    _legacy.Delete();
    return json;
}

Task<void> AttemptQueueFile::ForgetDelivered()
{
    return RunOnWorker([self = shared_from_this()] { self->ForgetDeliveredNow(); });
}

void AttemptQueueFile::ForgetDeliveredNow() const
{
    // A journal that stays names only attempts that have left the file already.
    try {
        Files::Remove(_journal);
    } catch (const std::exception& error) {
        Log::Debug("The journal of delivered attempts stays for now: {}", error.what());
    }
}

} // namespace ViviruZI::Platform
