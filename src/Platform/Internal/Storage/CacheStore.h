#pragma once

#include "Core/Async/AsyncSemaphore.h"
#include "Data/Services/IFileSystem.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ViviruZI::Platform {

/// What can be fetched again: answers of the platform, and pictures. Uses of one key take turns.
class CacheStore : public std::enable_shared_from_this<CacheStore> {
public:
    CacheStore(std::shared_ptr<IFileSystem> fileSystem, std::filesystem::path folder);

    Task<void> Save(std::string key, std::string json, CancellationToken ct);
    Task<std::optional<std::string>> Load(std::string key, CancellationToken ct);
    Task<void> Delete(std::string key, CancellationToken ct);

    std::filesystem::path ImagePath(const std::string& hash) const;
    bool HasImage(const std::string& hash) const;
    Task<void> SaveImage(std::string hash, std::vector<std::uint8_t> data, CancellationToken ct);

    /// Deletes everything in the folder but the files with these names.
    void Clear(const std::set<std::filesystem::path>& spared) const;

private:
    std::filesystem::path EntryPath(const std::string& key) const;

    std::shared_ptr<IFileSystem> _fileSystem;
    std::filesystem::path _folder;
    std::map<std::string, AsyncSemaphore> _fileLocks;
};

} // namespace ViviruZI::Platform
