/*
 * Sums up the files of one request. A change of a file goes through `OnFileChanged`, which derives
 * the status from the files' states, then the progress, hands both to the handler and settles
 * `_ended` once the status is terminal. `WaitForEndAsync` waits on that same result and meanwhile
 * measures stalls from `_progressGrewAt`. The token, the stall limit and a throwing handler can
 * settle it too; the first outcome stands.
 */
#include "BackgroundDownloader/DownloadProcess.h"

#include "BackgroundDownloader/LogCategories.h"
#include "Core/Async/Combinators.h"
#include "Core/Json/EnumTable.h"
#include "Core/Log.h"

#include <algorithm>

namespace ViviruZI::BackgroundDownloader {

using enum InternalDownloadStatus;

namespace {

long long Seconds(Duration duration)
{
    return std::chrono::duration_cast<std::chrono::seconds>(duration).count();
}

} // namespace

DownloadProcess::DownloadProcess(std::string downloadId, std::vector<std::shared_ptr<DownloadThread>> threads,
                                 int maxConcurrentDownloads, DownloadProgressHandler progress)
    : _downloadId(std::move(downloadId)),
      _threads(std::move(threads)),
      _maxConcurrentDownloads(maxConcurrentDownloads),
      _progressHandler(std::move(progress)),
      _places(maxConcurrentDownloads),
      _progressGrewAt(Clock::Now())
{
}

void DownloadProcess::StartDownload()
{
    _status = Downloading;
    // Time between construction and this call does not count towards a stall.
    _progressGrewAt = Clock::Now();
    Log::Info(Logs::DownloadProcess, "Started {}/{} files (max concurrent: {})",
              std::min(TotalCount(), _maxConcurrentDownloads), TotalCount(), _maxConcurrentDownloads);
}

Task<AsyncSemaphore::Permit> DownloadProcess::TakePlaceAsync(CancellationToken token)
{
    // A free place is taken without waiting and without a log line; only files that had to queue
    // are logged as next.
    if (auto place = _places.TryAcquire())
        co_return place;

    auto place = co_await _places.AcquireAsync(token);
    const int active = Count(Downloading) + Count(Waiting);
    Log::Info(Logs::DownloadProcess, "Started next file in queue (active: {}/{})", active + 1, _maxConcurrentDownloads);
    co_return place;
}

void DownloadProcess::OnFileChanged()
{
    // Changes that arrive after the end are neither logged nor reported.
    if (_ended.IsCompleted())
        return;

    // The progress depends on the status, so the status comes first.
    RefreshStatus();
    const float before = _progress;
    RefreshProgress();
    // Only growth counts: progress that falls back to 0 does not restart the stall clock.
    if (_progress > before)
        _progressGrewAt = Clock::Now();

    if (const std::pair state(_status, CompletedCount()); state != _loggedState) {
        _loggedState = state;
        Log::Info(Logs::Downloader, "Status: {}, Progress: {:.2f}, Completed: {}/{}", _status, _progress,
                  CompletedCount(), TotalCount());
    }
    // Reports before settling, so the last state reaches the handler before the waiter can resume.
    // A handler that throws even on the completed state makes the outcome false, because the later
    // result no longer takes effect.
    Report();

    if (MapStatus(_status) == DownloadStatus::Failed) {
        Log::Error(Logs::Downloader, "Download failed (reason=download-{}) id={}. {}", _status, _downloadId,
                   GetStateSummary());
    }
    if (IsTerminal(_status))
        _ended.TrySetResult(_status == Completed);
}

Task<bool> DownloadProcess::WaitForEndAsync(CancellationToken token)
{
    const auto cancellation = token.Register([ended = _ended] { ended.TrySetResult(false); });
    // Without files no change would ever arrive. Zero completed of zero files counts as complete,
    // so this one call settles the result.
    if (_threads.empty())
        OnFileChanged();

    // Time on a steady clock, which stands still while the device sleeps: waking up is no stall.
    while (!co_await CompletesWithin(_ended.GetTask(), UntilNextStallCheck())) {
        const auto still = Clock::Now() - _progressGrewAt;
        if (still >= DownloadRules::AbortAfter) {
            Log::Error(Logs::Downloader, "Download aborted after {}s with no progress. {}",
                       Seconds(DownloadRules::AbortAfter), GetStateSummary());
            // The loop ends on its next pass, which finds the result settled.
            _ended.TrySetResult(false);
        } else if (still >= DownloadRules::StallReportAfter && _reportedStall != _progressGrewAt) {
            // Marks this stall as logged. New growth moves `_progressGrewAt`, so a later stall no
            // longer matches and is logged again.
            _reportedStall = _progressGrewAt;
            Log::Error(Logs::Downloader, "Download stalled {}s with no progress (not yet aborted). {}",
                       Seconds(DownloadRules::StallReportAfter), GetStateSummary());
        }
    }
    co_return _ended.GetTask().Get();
}

Duration DownloadProcess::UntilNextStallCheck() const
{
    // A stall not yet logged is next due at the report limit, a logged one at the abort limit. If
    // progress grew during the wait, the check finds too little time passed and the loop waits
    // again.
    const auto limit = _reportedStall == _progressGrewAt ? DownloadRules::AbortAfter : DownloadRules::StallReportAfter;
    return std::max(Duration::zero(), _progressGrewAt + limit - Clock::Now());
}

void DownloadProcess::RefreshStatus()
{
    // The order decides: one failed file outweighs all the others, then a cancelled one does.
    // `Waiting` holds only while no file is running or complete, so one complete and one waiting
    // file still make `Downloading`.
    if (Count(Failed) > 0) {
        _status = Failed;
    } else if (Count(Cancelled) > 0) {
        _status = Cancelled;
    } else if (Count(Waiting) > 0 && Count(Downloading) == 0 && Count(Completed) == 0) {
        _status = Waiting;
    } else if (Count(Completed) == TotalCount()) {
        // Only the files decide: beside a video, a missing subtitle does not show in the progress.
        _status = Completed;
    } else {
        _status = Downloading;
    }
}

void DownloadProcess::RefreshProgress()
{
    if (_status == Completed) {
        _progress = 1;
        return;
    }
    if (_status == Created || _status == Waiting || _status == Cancelled) {
        _progress = 0;
        return;
    }

    // An unknown size, or one of 0 or less, gets the default weight, which keeps the total above
    // 0. A file of 3,000,000 bytes at half and a finished one of unknown size give (1,500,000 +
    // 1,000,000) / 4,000,000 = 0.625.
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

void DownloadProcess::Report()
{
    if (!_progressHandler)
        return;

    const auto size = GetSize();
    // While a size is unknown both byte counts are 0. A product that reaches the size is replaced
    // by the size itself, which also keeps the cast within range.
    const double bytes = _progress * static_cast<double>(size);
    try {
        _progressHandler(
            {.DownloadId = _downloadId,
             .Progress = _progress,
             .Status = MapStatus(_status),
             .BytesDownloaded = bytes < static_cast<double>(size) ? static_cast<std::int64_t>(bytes) : size,
             .TotalBytes = size});
    } catch (const std::exception& error) {
        // It would otherwise reach whichever transfer happened to report.
        Log::Error(Logs::Downloader, "{}", error.what());
        _ended.TrySetResult(false);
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
    // A sum past the signed range turns negative and becomes 0, as when two sizes of 2^62 add up
    // to 2^63.
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(size));
}

std::string DownloadProcess::GetStateSummary() const
{
    // When several files are running, the last of them in the list is named.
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
