#pragma once

#include <cstdint>
#include <string>

#include "Core/Json/EnumTable.h"

namespace ViviruZI::inline Data {

enum class DownloadStatus { Pending, Queued, Downloading, Completed, Failed, Cancelled };
EnumTable DescribeEnum(DownloadStatus);

/// One progress report of a download of several files.
struct DownloadProgress {
    std::string DownloadId;
    /// From 0 to 1, each file weighted by its size.
    float Progress = 0;
    DownloadStatus Status = DownloadStatus::Pending;
    std::int64_t BytesDownloaded = 0;
    /// The sum of the files' sizes as far as they are known.
    std::int64_t TotalBytes = 0;
    std::string ErrorMessage;

    bool operator==(const DownloadProgress&) const = default;
};

} // namespace ViviruZI::inline Data
