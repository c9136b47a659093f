#pragma once

#include "BackgroundDownloader/DownloadThread.h"
#include "Core/Async/AsyncSemaphore.h"
#include "Data/Services/IDownloader.h"

#include <vector>

namespace ViviruZI::BackgroundDownloader {

/// One request: its files, of which a limited number run at a time, and how they stand together. The files report
/// each change, and the request sums them up, reports the sum, and ends when the outcome is decided.
class DownloadProcess : public std::enable_shared_from_this<DownloadProcess> {
public:
    /// The weight in the progress of a file whose size is not known in time.
    static constexpr std::int64_t DefaultFileSize = 1'000'000;

    DownloadProcess(std::string downloadId, std::vector<std::shared_ptr<DownloadThread>> threads,
                    int maxConcurrentDownloads, DownloadProgressHandler progress);

    const std::vector<std::shared_ptr<DownloadThread>>& Threads() const { return _threads; }

    void StartDownload();
    /// For a file, before its first try.
    Task<AsyncSemaphore::Permit> TakePlaceAsync(CancellationToken token);
    /// Takes in a change of one of the files.
    void OnFileChanged();
    /// True once every file is complete; false once one has failed for good, after `DownloadRules::AbortAfter` without
    /// progress, or when the token fires. Logs each stall of `DownloadRules::StallReportAfter` on the way.
    Task<bool> WaitForEndAsync(CancellationToken token);

    /// The process reports them itself whenever they change; nothing reads them from outside.
    float Progress() const { return _progress; }
    InternalDownloadStatus Status() const { return _status; }
    int CompletedCount() const { return Count(InternalDownloadStatus::Completed); }
    int TotalCount() const { return static_cast<int>(_threads.size()); }
    /// 0 until the size of every file is known.
    std::int64_t GetSize() const;
    /// For the log lines about a request in trouble.
    std::string GetStateSummary() const;

private:
    void RefreshStatus();
    void RefreshProgress();
    void Report();
    Duration UntilNextStallCheck() const;
    int Count(InternalDownloadStatus status) const;

    const std::string _downloadId;
    std::vector<std::shared_ptr<DownloadThread>> _threads;
    int _maxConcurrentDownloads;
    DownloadProgressHandler _progressHandler;
    AsyncSemaphore _places;
    /// Fixed on first use, so that a size that arrives late does not set the progress back.
    std::vector<double> _progressWeights;
    float _progress = 0;
    InternalDownloadStatus _status = InternalDownloadStatus::Created;
    std::optional<std::pair<InternalDownloadStatus, int>> _loggedState;

    TaskCompletionSource<bool> _ended;
    TimePoint _progressGrewAt;
    /// The stall that has been logged, by the time at which the progress last grew before it.
    std::optional<TimePoint> _reportedStall;
};

} // namespace ViviruZI::BackgroundDownloader
