/*
 * Moves files by copying each one and then removing its source, so a copy that fails leaves the
 * source in place. `FileMoveList` collects the items with their sizes, and `MoveFilesAsync` takes
 * them one after another, each on a worker, and counts the outcomes.
 */
#include "Application/Migration/FileMove.h"

#include "Application/LogCategories.h"
#include "Core/Async/WorkerPool.h"
#include "Core/Files/Files.h"
#include "Core/Log.h"

#include <algorithm>

namespace ViviruZI::Application {
namespace {

// A file whose size cannot be read is still listed for moving; it merely adds nothing to the
// totals.
int64_t SizeOrZero(const std::filesystem::path& file)
{
    try {
        return Files::Size(file);
    } catch (const FileError&) {
        return 0;
    }
}

} // namespace

size_t FileMoveList::Append(const std::filesystem::path& source, const std::filesystem::path& destination)
{
    const auto files = Files::Exists(source) ? std::vector{source} : Files::ListFilesRecursively(source);
    for (const auto& file : files) {
        const int64_t size = SizeOrZero(file);
        // For a single file the destination is the full target path. For a folder the path below
        // it is kept: moving `a` to `d` sends `a/b/c.txt` to `d/b/c.txt`.
        Items.push_back({file, file == source ? destination : destination / file.lexically_relative(source), size});
        TotalBytes += size;
        LargestBytes = std::max(LargestBytes, size);
    }
    return files.size();
}

bool CopyAndDeleteSource(const FileMoveItem& item, const Log::Category& category)
{
    try {
        // If both paths led to one file, it would count as already copied, and the removal below
        // would delete the only copy. The error code keeps a destination that does not exist yet
        // from throwing.
        if (std::error_code missing; std::filesystem::equivalent(item.SourcePath, item.DestPath, missing))
            throw std::runtime_error("its destination is the same file");
        if (!Files::Exists(item.DestPath))
            Files::Copy(item.SourcePath, item.DestPath);
    } catch (const std::exception& error) {
        Log::Warning(category, "File move failed for {}: {}", item.SourcePath.string(), error.what());
        return false;
    }

    try {
        Files::Remove(item.SourcePath);
    } catch (const FileError&) {
        // The file has arrived; a source that stays only takes up space.
    }
    return true;
}

Task<MigrationResult> MoveFilesAsync(std::vector<FileMoveItem> items, Log::Category category,
                                     std::function<bool(size_t, size_t)> onProgress, CancellationToken token)
{
    MigrationResult result;
    size_t done = 0;
    for (const auto& item : items) {
        // Cancellation takes effect between files, and as it throws, the counts so far are lost to
        // the caller.
        token.ThrowIfCancellationRequested();
        const bool isMoved = co_await RunOnWorker([item, category] { return CopyAndDeleteSource(item, category); });
        ++(isMoved ? result.FilesMoved : result.FilesFailed);
        ++done;
        if (onProgress && !onProgress(done, items.size()))
            break;
    }
    result.HadErrors = result.FilesFailed > 0;
    // Not zero only when `onProgress` stopped the run: with 10 items and a stop after the fourth,
    // 6 are skipped.
    result.FilesSkipped = static_cast<int>(items.size() - done);
    co_return result;
}

} // namespace ViviruZI::Application
