#pragma once

#include "BackgroundDownloader/DownloadThread.h"

#include <vector>

namespace ViviruZI::BackgroundDownloader {

/// One request: keeps a limited number of its files in flight, retries those that fail, and sums up how they stand.
class DownloadProcess {
public:
    /// The weight in the progress of a file whose size is not known in time.
    static constexpr std::int64_t DefaultFileSize = 1'000'000;

    DownloadProcess(std::vector<std::shared_ptr<DownloadThread>> threads, int maxConcurrentDownloads);

    void StartDownload();
    void Refresh();
    void CancelDownload();

    float Progress() const { return _progress; }
    InternalDownloadStatus Status() const { return _status; }
    int CompletedCount() const { return Count(InternalDownloadStatus::Completed); }
    int TotalCount() const { return static_cast<int>(_threads.size()); }
    /// 0 until the size of every file is known.
    std::int64_t GetSize() const;
    /// For the log lines about a request in trouble.
    std::string GetStateSummary() const;

private:
    void RefreshThreads();
    void RefreshProgress();
    void RefreshStatus();
    int Count(InternalDownloadStatus status) const;

    std::vector<std::shared_ptr<DownloadThread>> _threads;
    int _maxConcurrentDownloads;
    /// Fixed on first use, so that a size that arrives late does not set the progress back.
    std::vector<double> _progressWeights;
    float _progress = 0;
    InternalDownloadStatus _status = InternalDownloadStatus::Created;
};

} // namespace ViviruZI::BackgroundDownloader
