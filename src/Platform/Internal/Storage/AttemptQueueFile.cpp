#include "Platform/Internal/Storage/AttemptQueueFile.h"

#include "Platform/Internal/Storage/StoreArguments.h"

namespace ViviruZI::Platform {

AttemptQueueFile::AttemptQueueFile(SealedFile current, SealedFile legacy, std::shared_ptr<ILogger> logger)
    : _current(std::move(current)), _legacy(std::move(legacy)), _logger(std::move(logger))
{
}

Task<void> AttemptQueueFile::Save(std::string json, CancellationToken ct)
{
    RequireNotEmpty(json, "JSON");
    co_await _current.WriteAsync(json, ct);
}

Task<std::optional<std::string>> AttemptQueueFile::Load(CancellationToken ct)
{
    if (_current.Exists()) {
        if (std::optional<std::string> json = co_await _current.ReadAsync(ct))
            co_return json;
        SetAside();
    }
    co_return MoveLegacyFile();
}

Task<void> AttemptQueueFile::Delete(CancellationToken ct)
{
    if (_current.Exists())
        co_await _current.DeleteAsync(ct);
}

void AttemptQueueFile::SetAside() const
{
    if (_current.Exists())
        _current.SetAside(_current.Path().parent_path());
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
    if (!json) {
        _legacy.SetAside(_current.Path().parent_path());
        return std::nullopt;
    }
    if (!json->empty()) {
        _current.Write(*json);
        _logger->LogInfo("Migrated pending attempts from Cache/ to PendingEvents/");
    }
    _legacy.Delete();
    return json;
}

} // namespace ViviruZI::Platform
