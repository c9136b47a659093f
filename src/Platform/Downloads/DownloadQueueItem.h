#pragma once

#include "Core/Async/Cancellation.h"
#include "Data/Content/ScenarioData.h"
#include "Data/Content/ScenarioKey.h"
#include "Data/Services/DownloadProgress.h"

namespace ViviruZI::Platform {

/// One entry of the download queue.
struct DownloadQueueItem {
    const ScenarioData Scenario;
    const ScenarioKey Key;
    const Data::MediaSize MediaSize;
    /// A differential update, and not a full download.
    const bool IsUpdate;

    DownloadStatus Status = DownloadStatus::Queued;
    float Progress = 0;
    int FilesCompleted = 0;
    int TotalFiles = 0;
    /// The failed attempts so far.
    int RetryCount = 0;
    CancellationTokenSource Cts;
    /// It was the offline watchdog that cancelled, and not the user.
    bool OfflineInterrupted = false;
};

} // namespace ViviruZI::Platform
