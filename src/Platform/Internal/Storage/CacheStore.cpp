/*
 * Keeps cached text as one .json file per key in a folder, and pictures as one .jpg per hash in
 * its Images subfolder. Each path is built by a helper that refuses an empty or unsafe name, so no
 * name reaches the disk unchecked. Save and Load also hold the key's semaphore across their file
 * access, so a Load does not meet a half-done Save of the same key.
 */
#include "Platform/Internal/Storage/CacheStore.h"

#include "Core/Async/WorkerPool.h"
#include "Core/Files/Files.h"
#include "Core/Files/SafeName.h"
#include "Core/Log.h"
#include "Platform/Internal/Storage/StoreArguments.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

CacheStore::CacheStore(std::shared_ptr<IFileSystem> fileSystem, std::filesystem::path folder)
    : _fileSystem(std::move(fileSystem)), _folder(std::move(folder))
{
}

Task<void> CacheStore::Save(std::string key, std::string json, CancellationToken ct)
{
    // Built before the lock is asked for, so a refused key leaves no entry in _fileLocks.
    const auto path = EntryPath(key);
    RequireNotEmpty(json, "JSON");
    // The first use of a key creates its semaphore. A std::map does not move its elements when
    // others are added, so a waiter's semaphore stays valid. The turn lasts until the coroutine
    // ends, past the write.
    const auto turn = co_await _fileLocks[key].AcquireAsync(ct);
    _fileSystem->CreateDirectory(_folder);
    co_await _fileSystem->WriteTextAsync(path, std::move(json), ct);
    Log::Debug(Logs::Plain, "Saved cached data: {}", key);
}

Task<std::optional<std::string>> CacheStore::Load(std::string key, CancellationToken ct)
{
    const auto path = EntryPath(key);
    const auto turn = co_await _fileLocks[key].AcquireAsync(ct);
    if (!_fileSystem->FileExists(path)) {
        Log::Debug(Logs::Plain, "Cached data not found: {}", key);
        co_return std::nullopt;
    }
    co_return co_await _fileSystem->ReadTextAsync(path, ct);
}

Task<void> CacheStore::Delete(std::string key, CancellationToken ct)
{
    const auto path = EntryPath(key);
    if (!_fileSystem->FileExists(path)) {
        Log::Debug(Logs::Plain, "Cached data not found for deletion: {}", key);
        co_return;
    }
    // The last point at which a cancellation counts: the deletion itself does not get the token.
    ct.ThrowIfCancellationRequested();
    co_await RunOnWorker([fileSystem = _fileSystem, path] { fileSystem->DeleteFile(path); });
    Log::Debug(Logs::Plain, "Deleted cached data: {}", key);
}

std::filesystem::path CacheStore::ImagePath(const std::string& hash) const
{
    RequireNotEmpty(hash, "Hash");
    return _folder / "Images" / (RequireSafeFileName(hash) + ".jpg");
}

bool CacheStore::HasImage(const std::string& hash) const
{
    // ImagePath throws for an empty or unsafe hash, so both are tested first and the answer is a
    // plain false.
    return !hash.empty() && IsSafeFileName(hash) && _fileSystem->FileExists(ImagePath(hash));
}

Task<void> CacheStore::SaveImage(std::string hash, std::vector<std::uint8_t> data, CancellationToken ct)
{
    const auto path = ImagePath(hash);
    RequireNotEmpty(data, "Data");
    _fileSystem->CreateDirectory(path.parent_path());
    // A FileError ends in a log line and a normally completed task, so the caller has to ask
    // HasImage whether the picture is there. A cancellation, or a failure to create the folder
    // above, is passed on.
    try {
        // Read before the move below, which leaves nothing to count.
        const std::size_t size = data.size();
        co_await _fileSystem->WriteBytesAsync(path, std::move(data), ct);
        Log::Debug(Logs::Plain, "Saved cached image: {} ({} bytes)", hash, size);
    } catch (const FileError& error) {
        Log::Debug(Logs::Plain, "File locked by another task, skipping write: {} - {}", hash, error.what());
    }
}

void CacheStore::Clear(const std::set<std::filesystem::path>& spared) const
{
    if (!_fileSystem->DirectoryExists(_folder))
        return;
    for (const auto& file : _fileSystem->GetFiles(_folder, "*")) {
        // Compares bare names, so "a.json" spares that file in the folder itself. Subfolders go
        // whole below, whatever they hold.
        if (!spared.contains(file.filename()))
            _fileSystem->DeleteFile(file);
    }
    for (const auto& subfolder : Files::ListDirectories(_folder))
        _fileSystem->DeleteDirectory(subfolder, true);
    Log::Info(Logs::Plain, "Cache cleared");
}

std::filesystem::path CacheStore::EntryPath(const std::string& key) const
{
    RequireNotEmpty(key, "Key");
    return _folder / (RequireSafeFileName(key) + ".json");
}

} // namespace ViviruZI::Platform
