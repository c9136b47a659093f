#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"

namespace ViviruZI::inline Data {

/// The files under the application's data root. Paths are absolute and failures are thrown. The asynchronous
/// operations work on another thread and are not ordered: services that share a file take turns by themselves.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    virtual std::filesystem::path GetPersistentDataPath() const = 0;

    /// False also when the check itself fails.
    virtual bool FileExists(const std::filesystem::path& path) const = 0;
    /// In bytes; nothing when there is no such file, or when the check itself fails.
    virtual std::optional<std::int64_t> GetFileSize(const std::filesystem::path& path) const = 0;
    virtual std::string ReadAllText(const std::filesystem::path& path) const = 0;
    virtual void WriteAllText(const std::filesystem::path& path, std::string_view content) = 0;
    /// Does nothing when there is no such file.
    virtual void DeleteFile(const std::filesystem::path& path) = 0;

    virtual Task<std::string> ReadTextAsync(std::filesystem::path path, CancellationToken token) = 0;
    /// Replaces the file in one step, through `<path>.<id>.tmp`: a reader sees the old or the new content.
    virtual Task<> WriteTextAsync(std::filesystem::path path, std::string content, CancellationToken token) = 0;
    virtual Task<> WriteBytesAsync(std::filesystem::path path, std::vector<std::uint8_t> data,
                                   CancellationToken token) = 0;

    /// False also when the check itself fails.
    virtual bool DirectoryExists(const std::filesystem::path& path) const = 0;
    /// Creates missing parents too.
    virtual void CreateDirectory(const std::filesystem::path& path) = 0;
    /// Does nothing when there is no such folder.
    virtual void DeleteDirectory(const std::filesystem::path& path, bool recursive) = 0;
    /// The full paths of the files directly in a folder whose names match a pattern with `*` and `?`.
    virtual std::vector<std::filesystem::path> GetFiles(const std::filesystem::path& path,
                                                        std::string_view searchPattern) const = 0;

    /// The bytes available on the volume that holds the path; -1 when that cannot be determined.
    virtual std::int64_t GetAvailableFreeSpace(const std::filesystem::path& path) const = 0;

    /// A part that is itself absolute restarts the path.
    template <class... Parts>
    static std::filesystem::path CombinePath(const std::filesystem::path& first, const Parts&... parts)
    {
        return (first / ... / parts);
    }

    /// One of the file system's operations; our callers ask the path for its `parent_path` themselves.
    static std::filesystem::path GetDirectoryName(const std::filesystem::path& path) { return path.parent_path(); }
};

} // namespace ViviruZI::inline Data
