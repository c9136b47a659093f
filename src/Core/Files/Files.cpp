/*
 * Wraps the system's file calls so that failures become a FileError naming the action and the
 * path. Most operations go through Perform, which first asks an installed interceptor for an error
 * and repeats calls that a signal interrupted. Whole-file writes fill a temporary file, sync it
 * and rename it over the target, so a reader sees either the old content or the new. Folders are
 * synced after a rename or a creation, because a new name is durable only once its folder is.
 */
#include "Core/Files/Files.h"

#include "Core/Crypto/SecureRandom.h"
#include "Core/ScopeExit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ViviruZI::inline Core {

FileError::FileError(int errorNumber, std::string_view action, const std::filesystem::path& path)
    : std::system_error(errorNumber, std::generic_category(), fmt::format("Could not {} '{}'", action, path.string()))
{
}

FileError::FileError(int errorNumber, std::string_view action, const std::filesystem::path& path,
                     std::string_view reason)
    : FileError(errorNumber, action, path)
{
    _message = fmt::format("Could not {} '{}': {}", action, path.string(), reason);
}

bool FileError::IsNotFound() const
{
    // ENOTDIR means that a part of the path leading to the file is itself a file, so nothing can
    // exist there either.
    return code().value() == ENOENT || code().value() == ENOTDIR;
}

namespace Files {
namespace {

namespace fs = std::filesystem;

std::mutex interceptorLock;
Interceptor interceptor; // guarded by interceptorLock

/// Runs a system call, which answers a negative number on failure, unless a test fails it first.
template <typename Call>
auto Perform(Operation operation, std::string_view action, const Path& path, Call call)
{
    {
        // The lock is held while the interceptor runs but not during the system call. An
        // interceptor must not use a function that comes back here, as the mutex cannot be locked
        // twice by one thread.
        const std::scoped_lock lock(interceptorLock);
        if (const int error = interceptor ? interceptor(operation, path) : 0)
            throw FileError(error, action, path);
    }
    // The call may run more than once, and it has to leave its error in errno when it returns a
    // negative number.
    for (;;) {
        if (const auto result = call(); result >= 0)
            return result;
        if (errno != EINTR)
            throw FileError(errno, action, path);
    }
}

// Puts a library error where Perform looks for it, so that std::filesystem calls can be run like
// system calls.
int AsSystemCall(const std::error_code& error)
{
    errno = error.value();
    return error ? -1 : 0;
}

struct stat Status(const Path& path)
{
    struct stat status{};
    if (::stat(path.c_str(), &status) != 0)
        throw FileError(errno, "examine", path);
    return status;
}

Path FolderOf(const Path& path)
{
    // A bare name such as "a.txt" has no parent, and an empty path could not be opened for
    // syncing.
    return path.has_parent_path() ? path.parent_path() : ".";
}

void SyncDirectory(const Path& directory)
{
    Perform(Operation::Sync, "sync", directory, [&] {
        const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            return -1;
        const ScopeExit close([&] { ::close(descriptor); });
        // Some volumes cannot sync a folder at all; there is nothing more to ask of those.
        return ::fsync(descriptor) == 0 || errno == EINVAL ? 0 : -1;
    });
}

void ReadPieces(const Path& file, const std::function<void(std::string_view)>& consume)
{
    const int descriptor =
        Perform(Operation::Read, "read", file, [&] { return ::open(file.c_str(), O_RDONLY | O_CLOEXEC); });
    const ScopeExit close([&] { ::close(descriptor); });
    char buffer[64 * 1024];
    // Zero is the end of the file and ends the loop; a read interrupted by a signal is simply
    // tried again.
    while (const auto count = ::read(descriptor, buffer, sizeof buffer)) {
        if (count > 0)
            consume({buffer, static_cast<size_t>(count)});
        else if (errno != EINTR)
            throw FileError(errno, "read", file);
    }
}

void ReplaceThroughTemporary(const Path& file, const std::function<void(Writer&, const Path&)>& fill)
{
    CreateDirectories(FolderOf(file));
    // The temporary file lies in the target's folder, because a rename cannot cross file systems.
    // The random digits keep two writers of the same file apart.
    const Path temporary = fmt::format("{}.{}.tmp", file.string(), NewGuidDigits());
    ScopeExit discard([&] { ::unlink(temporary.c_str()); });
    Writer writer(temporary);
    fill(writer, temporary);
    // Syncing must come before the rename; otherwise a crash could leave the new name with
    // incomplete content. If any step throws, the temporary file is unlinked, and the old file
    // stays as long as the rename has not happened.
    writer.Sync();
    Move(temporary, file);
    discard.Dismiss();
}

template <typename Iterator>
std::vector<Path> List(const Path& directory, bool (*wanted)(const fs::directory_entry&))
{
    std::vector<Path> paths;
    // A folder that does not exist counts as empty rather than as an error.
    if (!DirectoryExists(directory))
        return paths;
    Perform(Operation::List, "list", directory, [&] {
        std::error_code error;
        for (Iterator entry(directory, error); !error && entry != Iterator(); entry.increment(error)) {
            if (wanted(*entry))
                paths.push_back(entry->path());
        }
        return AsSystemCall(error);
    });
    // The system lists entries in no particular order; sorting makes the result repeatable.
    std::ranges::sort(paths);
    return paths;
}

bool IsFile(const fs::directory_entry& entry)
{
    // An entry that vanished or cannot be examined answers false and is left out of the list.
    std::error_code ignored;
    return entry.is_regular_file(ignored);
}

bool IsDirectory(const fs::directory_entry& entry)
{
    std::error_code ignored;
    // is_directory follows links, so links to folders have to be excluded separately.
    return entry.is_directory(ignored) && !entry.is_symlink(ignored);
}

} // namespace

bool Exists(const Path& file)
{
    std::error_code ignored;
    return fs::is_regular_file(file, ignored);
}

bool DirectoryExists(const Path& directory)
{
    std::error_code ignored;
    return fs::is_directory(directory, ignored);
}

int64_t Size(const Path& file)
{
    return Status(file).st_size;
}

DateTime ModificationTime(const Path& path)
{
    const auto time = Status(path).st_mtim;
    // A tick is 100 nanoseconds, so 1500 ns become 15 ticks and any finer remainder is dropped.
    // SetModificationTime multiplies by 100 to go back.
    return DateTime::FromUnixSeconds(time.tv_sec) + DateTime::Ticks(time.tv_nsec / 100);
}

void SetModificationTime(const Path& path, DateTime time)
{
    // The first entry is the access time, which UTIME_OMIT leaves as it is.
    const timespec times[] = {{0, UTIME_OMIT}, {time.ToUnixSeconds(), time.ToCivil().Fraction * 100L}};
    Perform(Operation::Write, "set the time of", path, [&] { return ::utimensat(AT_FDCWD, path.c_str(), times, 0); });
}

std::string ReadAll(const Path& file)
{
    std::string content;
    ReadPieces(file, [&](std::string_view piece) { content += piece; });
    return content;
}

std::optional<std::string> ReadIfExists(const Path& file)
{
    // Reading at once, instead of asking Exists first, leaves no moment in which the file could
    // vanish between the two.
    try {
        return ReadAll(file);
    } catch (const FileError& error) {
        if (error.IsNotFound())
            return std::nullopt;
        throw;
    }
}

void Replace(const Path& file, std::string_view content)
{
    ReplaceThroughTemporary(file, [&](Writer& writer, const Path&) { writer.Write(content); });
}

void Append(const Path& file, std::string_view content)
{
    // This has to be asked before the open below, which creates the file.
    const bool isNew = !Exists(file);
    if (isNew)
        CreateDirectories(FolderOf(file));
    const int descriptor = Perform(Operation::Create, "create", file, [&] {
        return ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    });
    const ScopeExit close([&] { ::close(descriptor); });
    // A write may take only part of the content: if 4 of 10 bytes are accepted, the next round
    // offers the remaining 6.
    while (!content.empty()) {
        content.remove_prefix(static_cast<size_t>(Perform(
            Operation::Write, "write", file, [&] { return ::write(descriptor, content.data(), content.size()); })));
    }
    Perform(Operation::Sync, "sync", file, [&] { return ::fsync(descriptor); });
    if (isNew)
        SyncDirectory(FolderOf(file));
}

void Copy(const Path& from, const Path& to)
{
    ReplaceThroughTemporary(to, [&](Writer& writer, const Path& temporary) {
        ReadPieces(from, [&](std::string_view piece) { writer.Write(piece); });
        // The time is set after the last write, which would change it again, and before the
        // rename, so that the copy appears with its final time.
        SetModificationTime(temporary, ModificationTime(from));
    });
}

void Move(const Path& from, const Path& to)
{
    Perform(Operation::Rename, "rename a file to", to, [&] { return ::rename(from.c_str(), to.c_str()); });
    SyncDirectory(FolderOf(to));
}

void Remove(const Path& fileOrEmptyDirectory)
{
    // A file that is already gone counts as deleted.
    Perform(Operation::Remove, "delete", fileOrEmptyDirectory,
            [&] { return ::remove(fileOrEmptyDirectory.c_str()) == 0 || errno == ENOENT ? 0 : -1; });
}

void RemoveAll(const Path& directory)
{
    Perform(Operation::Remove, "delete", directory, [&] {
        std::error_code error;
        fs::remove_all(directory, error);
        return AsSystemCall(error);
    });
}

namespace {

/// The system says only "File exists" or "Not a directory", and names the part of the path that it tried.
void RequireNoFileInTheWay(const Path& directory)
{
    // Climbs from the full path towards the root, and the first part that exists decides. If
    // "/a/b" is a file, "/a/b/c" cannot be examined, and the next step finds and names "/a/b". The
    // root is its own parent, so it is turned into an empty path to end the loop.
    for (Path part = directory; !part.empty(); part = part == part.parent_path() ? Path() : part.parent_path()) {
        struct stat status{};
        if (::stat(part.c_str(), &status) != 0)
            continue;
        if (!S_ISDIR(status.st_mode)) {
            throw FileError(ENOTDIR, "create the folder", directory,
                            part == directory ? std::string("it is a file, not a folder")
                                              : fmt::format("'{}' is a file, not a folder", part.string()));
        }
        return;
    }
}

} // namespace

void CreateDirectories(const Path& directory)
{
    if (directory.empty() || DirectoryExists(directory))
        return;
    RequireNoFileInTheWay(directory);
    // Parents come first; the recursion ends at a folder that exists or at the empty parent of a
    // relative path.
    CreateDirectories(directory.parent_path());
    Perform(Operation::CreateDirectory, "create the folder", directory, [&] {
        // Another process may create the folder after the check above, which is as good as
        // creating it here.
        return ::mkdir(directory.c_str(), 0700) == 0 || (errno == EEXIST && DirectoryExists(directory)) ? 0 : -1;
    });
    // A file is only as durable as the folders that lead to it.
    SyncDirectory(FolderOf(directory));
}

std::vector<Path> ListFiles(const Path& directory)
{
    return List<fs::directory_iterator>(directory, IsFile);
}

std::vector<Path> ListFilesRecursively(const Path& directory)
{
    return List<fs::recursive_directory_iterator>(directory, IsFile);
}

std::vector<Path> ListDirectories(const Path& directory)
{
    return List<fs::directory_iterator>(directory, IsDirectory);
}

Writer::Writer(Path file)
    : _file(std::move(file)), _descriptor(Perform(Operation::Create, "create", _file, [&] {
          // An existing file is emptied at once, so a caller that must keep the old content until
          // the end uses Replace.
          return ::open(_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      }))
{
}

Writer::Writer(Writer&& other) noexcept
    : _file(std::move(other._file)),
      _descriptor(std::exchange(other._descriptor, -1)),
      _written(other._written),
      _handedToDisk(other._handedToDisk)
{
}

Writer::~Writer()
{
    // Closing does not make the content durable; Sync has to be called before.
    if (_descriptor >= 0)
        ::close(_descriptor);
}

void Writer::Write(std::string_view bytes)
{
    _written += static_cast<int64_t>(bytes.size());
    while (!bytes.empty()) {
        bytes.remove_prefix(static_cast<size_t>(Perform(
            Operation::Write, "write", _file, [&] { return ::write(_descriptor, bytes.data(), bytes.size()); })));
    }

    // Letting the disk work alongside keeps the final sync of a large file short.
    constexpr int64_t Batch = 8 << 20;
    // With writes of 3 MiB the totals are 3, 6 and 9, so the third one hands over all 9 MiB. This
    // only starts the writing and promises nothing, which is why its result is ignored and Sync is
    // still needed.
    if (_written - _handedToDisk >= Batch) {
        ::sync_file_range(_descriptor, _handedToDisk, _written - _handedToDisk, SYNC_FILE_RANGE_WRITE);
        _handedToDisk = _written;
    }
}

void Writer::Sync()
{
    Perform(Operation::Sync, "sync", _file, [&] { return ::fsync(_descriptor); });
}

Subscription Intercept(Interceptor replacement)
{
    const std::scoped_lock lock(interceptorLock);
    // The subscription holds the interceptor that was replaced and puts it back at its end, so
    // nested ones must end in reverse order.
    return Subscription([previous = std::exchange(interceptor, std::move(replacement))] {
        const std::scoped_lock restoreLock(interceptorLock);
        interceptor = previous;
    });
}

} // namespace Files

} // namespace ViviruZI::inline Core
