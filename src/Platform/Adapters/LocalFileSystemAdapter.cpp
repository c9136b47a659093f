/*
 * Serves file requests in two ways: the plain methods work on the caller's thread, while the
 * `Async` ones pack the same calls into a lambda that `OnWorker` hands to a worker. Text is read
 * through `ReadText` and content is written through `Files::Replace` on both paths, so they behave
 * alike. File errors reach the caller, except in the two size queries, which turn them into a
 * value for "unknown".
 */
#include "Platform/Adapters/LocalFileSystemAdapter.h"

#include "Core/Async/WorkerPool.h"
#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Platform/LogCategories.h"

#include <fnmatch.h>

namespace ViviruZI::Platform {
namespace {

std::string ReadText(const std::filesystem::path& path)
{
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    std::string text = Files::ReadAll(path);
    // The mark is three bytes: a file of EF BB BF 7B 7D comes back as the two characters "{}".
    if (text.starts_with(ByteOrderMark))
        text.erase(0, ByteOrderMark.size());
    return text;
}

/// The token only keeps the work from starting.
template <class Work>
auto OnWorker(CancellationToken token, Work work)
{
    return RunOnWorker([token, work = std::move(work)] {
        // Checked when the worker takes the work up; a cancellation after this line changes
        // nothing.
        if (token.IsCancellationRequested())
            throw OperationCanceled();
        return work();
    });
}

} // namespace

LocalFileSystemAdapter::LocalFileSystemAdapter(Path dataRoot, FreeSpaceQuery freeSpace)
    : _dataRoot(std::move(dataRoot)), _freeSpace(std::move(freeSpace))
{
    // Calling an empty `std::function` throws, so a default is put in its place.
    if (!_freeSpace)
        _freeSpace = [](const Path& path) { return static_cast<std::int64_t>(std::filesystem::space(path).available); };
}

bool LocalFileSystemAdapter::FileExists(const Path& path) const
{
    return Files::Exists(path);
}

// A missing file and one whose size cannot be read both give `nullopt`, also when the file
// vanishes between the two calls.
std::optional<std::int64_t> LocalFileSystemAdapter::GetFileSize(const Path& path) const
{
    try {
        if (Files::Exists(path))
            return Files::Size(path);
    } catch (const FileError&) {
    }
    return std::nullopt;
}

std::string LocalFileSystemAdapter::ReadAllText(const Path& path) const
{
    return ReadText(path);
}

void LocalFileSystemAdapter::WriteAllText(const Path& path, std::string_view content)
{
    Files::Replace(path, content);
}

void LocalFileSystemAdapter::DeleteFile(const Path& path)
{
    if (Files::Exists(path))
        Files::Remove(path);
}

Task<std::string> LocalFileSystemAdapter::ReadTextAsync(Path path, CancellationToken token)
{
    // This is no coroutine, so its parameters are gone once it returns; the lambda needs its own
    // copy of the path.
    return OnWorker(token, [path] { return ReadText(path); });
}

Task<void> LocalFileSystemAdapter::WriteTextAsync(Path path, std::string content, CancellationToken token)
{
    return OnWorker(token, [path, content = std::move(content)] { Files::Replace(path, content); });
}

Task<void> LocalFileSystemAdapter::WriteBytesAsync(Path path, std::vector<std::uint8_t> data, CancellationToken token)
{
    return OnWorker(token, [path, data = std::move(data)] {
        // The view points into the captured vector and carries its length, so zero bytes are
        // written like others.
        Files::Replace(path, {reinterpret_cast<const char*>(data.data()), data.size()});
    });
}

bool LocalFileSystemAdapter::DirectoryExists(const Path& path) const
{
    return Files::DirectoryExists(path);
}

void LocalFileSystemAdapter::CreateDirectory(const Path& path)
{
    Files::CreateDirectories(path);
}

void LocalFileSystemAdapter::DeleteDirectory(const Path& path, bool recursive)
{
    if (!Files::DirectoryExists(path))
        return;
    if (recursive)
        Files::RemoveAll(path);
    else
        Files::Remove(path);
}

std::vector<std::filesystem::path> LocalFileSystemAdapter::GetFiles(const Path& path,
                                                                    std::string_view searchPattern) const
{
    // `fnmatch` needs a terminated string, which a `string_view` does not promise.
    const std::string pattern(searchPattern);
    std::vector<Path> files = Files::ListFiles(path);
    // Matches the bare file name, not its directory, and `fnmatch` returns 0 for a match. "*.*"
    // needs a dot, so it drops "README".
    std::erase_if(files, [&](const Path& file) { return fnmatch(pattern.c_str(), file.filename().c_str(), 0) != 0; });
    return files;
}

std::int64_t LocalFileSystemAdapter::GetAvailableFreeSpace(const Path& path) const
{
    try {
        return _freeSpace(path);
    } catch (const std::exception& error) {
        // -1 stands for "unknown", which 0 could not, since a full volume has 0 bytes free.
        Log::Warning(Logs::LocalFileSystem, "Could not determine the free space of '{}': {}", path.string(),
                     error.what());
        return -1;
    }
}

} // namespace ViviruZI::Platform
