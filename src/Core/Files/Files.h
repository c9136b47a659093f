#pragma once

#include "Core/Subscription.h"
#include "Core/Time/DateTime.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace ViviruZI::inline Core {

/// A file operation failed. The message names the operation, the path and the reason.
class FileError : public std::system_error {
public:
    FileError(int errorNumber, std::string_view action, const std::filesystem::path& path);
    /// With a reason in words of our own, where the system's would mislead.
    FileError(int errorNumber, std::string_view action, const std::filesystem::path& path, std::string_view reason);
    bool IsNotFound() const;
    const char* what() const noexcept override
    {
        return _message.empty() ? std::system_error::what() : _message.c_str();
    }

private:
    std::string _message;
};

/// File operations that report failure by `FileError`. They block, and any thread may call them. What they create
/// only its owner can read: files hold results, tokens and addresses.
namespace Files {

using Path = std::filesystem::path;

bool Exists(const Path& file);
bool DirectoryExists(const Path& directory);
int64_t Size(const Path& file);
DateTime ModificationTime(const Path& path);
void SetModificationTime(const Path& path, DateTime time);

std::string ReadAll(const Path& file);
/// Nothing when there is no such file. Every other failure still throws: unreadable is not the same as absent.
std::optional<std::string> ReadIfExists(const Path& file);

/// Gives the file this content, creating its folder if need be. Whatever happens meanwhile, a crash or a power cut
/// included, the file holds either all of its old content or all of the new.
void Replace(const Path& file, std::string_view content);
/// Adds to the end of the file, creating it if need be, and returns once that is on the disk. A crash meanwhile may
/// leave a part of `content` at the end.
void Append(const Path& file, std::string_view content);
/// Copies with the guarantee of `Replace`, and keeps the modification time.
void Copy(const Path& from, const Path& to);
/// Renames a file or folder within one volume, replacing a file at the destination, and makes that durable.
void Move(const Path& from, const Path& to);

// What is absent already counts as removed.
void Remove(const Path& fileOrEmptyDirectory);
void RemoveAll(const Path& directory);

void CreateDirectories(const Path& directory);

// Sorted by name; empty when there is no such folder. Links to folders are not followed.
std::vector<Path> ListFiles(const Path& directory);
std::vector<Path> ListFilesRecursively(const Path& directory);
std::vector<Path> ListDirectories(const Path& directory);

/// A file being written piece by piece. It starts empty.
class Writer {
public:
    explicit Writer(Path file);
    Writer(Writer&& other) noexcept;
    Writer& operator=(Writer&&) = delete;
    ~Writer();

    void Write(std::string_view bytes);
    /// Returns once everything written is on the disk.
    void Sync();

private:
    Path _file;
    int _descriptor;
    int64_t _written = 0;
    int64_t _handedToDisk = 0;
};

enum class Operation { Read, List, Create, Write, Sync, Rename, Remove, CreateDirectory };

/// The seam for tests: asked before every operation, it answers 0 or the error number to fail it with.
using Interceptor = std::function<int(Operation operation, const Path& path)>;
Subscription Intercept(Interceptor interceptor);

} // namespace Files

} // namespace ViviruZI::inline Core
