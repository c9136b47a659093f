#pragma once

#include "Core/Async/Task.h"
#include "Core/Log.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ViviruZI::Application {

struct FileMoveItem {
    std::filesystem::path SourcePath;
    std::filesystem::path DestPath;
    /// 0 when the length cannot be read.
    int64_t SizeBytes = 0;
};

/// The files that a move has to carry over.
struct FileMoveList {
    /// Free space to keep on top of the largest file. Sources are deleted one by one, so the total does not count.
    static constexpr int64_t BufferBytes = int64_t{1} << 30;

    std::vector<FileMoveItem> Items;
    int64_t TotalBytes = 0;
    int64_t LargestBytes = 0;

    /// Adds a file, or every file below a folder, and says how many that were. Throws when the listing fails.
    size_t Append(const std::filesystem::path& source, const std::filesystem::path& destination);
    int64_t RequiredBytes() const { return LargestBytes + BufferBytes; }
};

struct MigrationResult {
    bool HadErrors = false;
    int FilesMoved = 0;
    /// Those that were never started.
    int FilesSkipped = 0;
    int FilesFailed = 0;
};

/// Moves one file between volumes. The destination appears whole or not at all, and one that exists already wins.
/// A failure is logged under the category, and leaves the source where it is.
bool CopyAndDeleteSource(const FileMoveItem& item, const Log::Category& category);

/// Moves the files one after another on a worker. After each, `onProgress` hears how many are done and answers whether
/// to go on. The token is looked at between files.
Task<MigrationResult> MoveFilesAsync(std::vector<FileMoveItem> items, Log::Category category,
                                     std::function<bool(size_t done, size_t total)> onProgress,
                                     CancellationToken token = {});

} // namespace ViviruZI::Application
