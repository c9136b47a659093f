#include "BackgroundDownloader/DownloadProcess.h"

#include "Core/Log.h"

#include <algorithm>

namespace ViviruZI::BackgroundDownloader {

using enum InternalDownloadStatus;

DownloadProcess::DownloadProcess(std::vector<std::shared_ptr<DownloadThread>> threads, int maxConcurrentDownloads)
    : _threads(std::move(threads)), _maxConcurrentDownloads(maxConcurrentDownloads)
{
}

void DownloadProcess::StartDownload()
{
    const int started = std::min(TotalCount(), _maxConcurrentDownloads);
    std::for_each_n(_threads.begin(), started, [](const auto& thread) { thread->StartDownload(); });
    _status = Downloading;
    Log::Info("[DownloadProcess] Started {}/{} files (max concurrent: {})", started, TotalCount(),
              _maxConcurrentDownloads);
}

void DownloadProcess::Refresh()
{
    RefreshThreads();
    RefreshProgress();
    RefreshStatus();
}

void DownloadProcess::CancelDownload()
{
    for (const auto& thread : _threads)
        thread->CancelDownload();
}

void DownloadProcess::RefreshThreads()
{
    for (const auto& thread : _threads) {
        thread->Refresh();
        if (thread->CanRetry())
            thread->RetryReset();
    }

    const int active = Count(Downloading) + Count(Waiting);
    int freePlaces = _maxConcurrentDownloads - active;
    for (const auto& thread : _threads) {
        if (thread->Status() != Created || freePlaces-- <= 0)
            continue;
        thread->StartDownload();
        Log::Info("[DownloadProcess] Started next file in queue (active: {}/{})", active + 1, _maxConcurrentDownloads);
    }
}

void DownloadProcess::RefreshProgress()
{
    if (_status == Created || _status == Waiting || _status == Cancelled || _threads.empty()) {
        _progress = 0;
        return;
    }

    if (_progressWeights.empty()) {
        for (const auto& thread : _threads)
            _progressWeights.push_back(static_cast<double>(thread->Size() > 0 ? *thread->Size() : DefaultFileSize));
    }

    double done = 0;
    double total = 0;
    for (size_t i = 0; i < _threads.size(); ++i) {
        done += _threads[i]->Progress() * _progressWeights[i];
        total += _progressWeights[i];
    }
    _progress = static_cast<float>(done / total);
}

void DownloadProcess::RefreshStatus()
{
    if (std::ranges::any_of(_threads,
                            [](const auto& thread) { return thread->Status() == Failed && !thread->CanRetry(); })) {
        _status = Failed;
    } else if (Count(Cancelled) > 0) {
        _status = Cancelled;
    } else if (Count(Waiting) > 0 && Count(Downloading) == 0 && Count(Completed) == 0) {
        _status = Waiting;
    } else if (Count(Completed) == TotalCount()) {
        // Only the files decide: beside a video, a missing subtitle does not show in the progress.
        _status = Completed;
        _progress = 1;
    } else {
        _status = Downloading;
    }
}

int DownloadProcess::Count(InternalDownloadStatus status) const
{
    return static_cast<int>(std::ranges::count(_threads, status, &DownloadThread::Status));
}

std::int64_t DownloadProcess::GetSize() const
{
    std::uint64_t size = 0; // unsigned, because the sizes come from outside and may add up to anything
    for (const auto& thread : _threads) {
        if (!thread->Size())
            return 0;
        size += static_cast<std::uint64_t>(*thread->Size());
    }
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(size));
}

std::string DownloadProcess::GetStateSummary() const
{
    std::string active = "none";
    for (const auto& thread : _threads) {
        if (thread->Status() == Downloading)
            active =
                fmt::format("{} host={} prog={:.2f}", thread->FileName(), thread->Item().Url.Host, thread->Progress());
    }
    return fmt::format("active=[{}] completed={} downloading={} waiting={} failed={} created={} total={}", active,
                       Count(Completed), Count(Downloading), Count(Waiting), Count(Failed), Count(Created),
                       TotalCount());
}

} // namespace ViviruZI::BackgroundDownloader
