#pragma once

#include "Data/Services/IFileSystem.h"

#include <functional>

namespace ViviruZI::Platform {

/// `IFileSystem` over the device's own. Every write is a durable replacement: it either succeeds or leaves the old
/// file as it was and throws `FileError`.
class LocalFileSystemAdapter : public IFileSystem {
public:
    using Path = std::filesystem::path;

    /// The bytes free on the volume that holds a path, as the device's file-system statistics give them. It may throw.
    using FreeSpaceQuery = std::function<std::int64_t(const Path&)>;

    /// Without `freeSpace`, the free space is the computer's.
    explicit LocalFileSystemAdapter(Path dataRoot, FreeSpaceQuery freeSpace = {});

    Path GetPersistentDataPath() const override { return _dataRoot; }

    bool FileExists(const Path& path) const override;
    std::optional<std::int64_t> GetFileSize(const Path& path) const override;
    std::string ReadAllText(const Path& path) const override;
    void WriteAllText(const Path& path, std::string_view content) override;
    void DeleteFile(const Path& path) override;

    Task<std::string> ReadTextAsync(Path path, CancellationToken token) override;
    Task<void> WriteTextAsync(Path path, std::string content, CancellationToken token) override;
    Task<void> WriteBytesAsync(Path path, std::vector<std::uint8_t> data, CancellationToken token) override;

    bool DirectoryExists(const Path& path) const override;
    void CreateDirectory(const Path& path) override;
    void DeleteDirectory(const Path& path, bool recursive) override;
    std::vector<Path> GetFiles(const Path& path, std::string_view searchPattern) const override;

    std::int64_t GetAvailableFreeSpace(const Path& path) const override;

private:
    Path _dataRoot;
    FreeSpaceQuery _freeSpace;
};

} // namespace ViviruZI::Platform
