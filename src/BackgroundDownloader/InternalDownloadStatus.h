#pragma once

#include "Data/Services/DownloadProgress.h"

namespace ViviruZI::BackgroundDownloader {

/// The state of one file or of one request.
enum class InternalDownloadStatus {
    /// Not started, reset for a retry, or still asking for its size.
    Created,
    Downloading,
    /// The helper has no progress for it yet, or does not know it.
    Waiting,
    Completed,
    Cancelled,
    Failed,
};

EnumTable DescribeEnum(InternalDownloadStatus);

bool IsTerminal(InternalDownloadStatus status);
DownloadStatus MapStatus(InternalDownloadStatus status);

} // namespace ViviruZI::BackgroundDownloader
