#pragma once

#include "Data/Content/ContentEnums.h"
#include "Data/Content/ScenarioKey.h"
#include "Data/Content/ScenarioSummary.h"
#include "Data/Services/DownloadProgress.h"

#include <optional>
#include <string>

namespace ViviruZI::Platform {

/// A catalogue entry joined with its state on this device.
struct ScenarioWithStatus {
    ScenarioSummary Scenario;
    bool IsDownloaded = false;
    /// Downloaded, but in another version than the catalogue's.
    bool HasUpdate = false;
    std::string LocalScenarioId;
    /// From 0 to 1, while queued or downloading.
    std::optional<float> DownloadProgress;
    std::optional<MediaSize> DownloadedMediaSize;
    std::optional<DownloadStatus> QueueStatus;

    bool operator==(const ScenarioWithStatus&) const = default;
};

/// One change of an entry of the download queue.
struct DownloadQueueEvent {
    ScenarioKey Key;
    DownloadStatus Status = DownloadStatus::Pending;
    float Progress = 0;
    int FilesCompleted = 0;
    int TotalFiles = 0;
    std::string CurrentFile;
    std::string Error;

    bool operator==(const DownloadQueueEvent&) const = default;
};

/// The state of a queued or running download.
struct DownloadQueueSnapshot {
    ScenarioKey Key;
    std::string ScenarioName;
    DownloadStatus Status = DownloadStatus::Pending;
    float Progress = 0;
    int FilesCompleted = 0;
    int TotalFiles = 0;

    bool operator==(const DownloadQueueSnapshot&) const = default;
};

/// A progress report of a download that its caller awaits.
struct ScenarioDownloadProgress {
    float Progress = 0;
    DownloadStatus Status = DownloadStatus::Pending;
    int FilesCompleted = 0;
    int TotalFiles = 0;
    std::string CurrentFile;

    bool operator==(const ScenarioDownloadProgress&) const = default;
};

} // namespace ViviruZI::Platform
