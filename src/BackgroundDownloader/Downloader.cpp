#include "BackgroundDownloader/Downloader.h"

#include "BackgroundDownloader/DownloadProcess.h"
#include "BackgroundDownloader/Http/DownloaderHelperHttp.h"
#include "Core/Async/Waits.h"
#include "Core/Crypto/SecureRandom.h"
#include "Core/Http/HttpTransport.h"
#include "Core/Json/EnumTable.h"
#include "Core/Log.h"
#include "Core/ScopeExit.h"

namespace ViviruZI::BackgroundDownloader {
namespace {

constexpr auto PollInterval = 200ms;
constexpr auto StallReportAfter = 25s;
constexpr auto AbortAfter = 120s;

DownloadProgress ReportOf(const std::string& downloadId, const DownloadProcess& process)
{
    const auto size = process.GetSize();
    const double bytes = process.Progress() * static_cast<double>(size);
    return {.DownloadId = downloadId,
            .Progress = process.Progress(),
            .Status = MapStatus(process.Status()),
            .BytesDownloaded = bytes < static_cast<double>(size) ? static_cast<std::int64_t>(bytes) : size,
            .TotalBytes = size};
}

/// Polls the request until it has ended or stalled, and tells whether it completed.
Task<bool> FollowAsync(std::string downloadId, std::shared_ptr<DownloadProcess> process,
                       DownloadProgressHandler progress, CancellationToken token)
{
    std::optional<std::pair<InternalDownloadStatus, int>> loggedState;
    float lastProgress = -1;
    // Counted in passes and not by the clock, so that a device that slept does not wake up to an abort.
    std::chrono::milliseconds stale{0};

    while (stale < AbortAfter) {
        co_await Delay(PollInterval, token);
        process->Refresh();

        const auto status = process->Status();
        if (const std::pair state(status, process->CompletedCount()); state != loggedState) {
            loggedState = state;
            Log::Info("[Downloader] Status: {}, Progress: {:.2f}, Completed: {}/{}", status, process->Progress(),
                      process->CompletedCount(), process->TotalCount());
        }
        if (progress)
            progress(ReportOf(downloadId, *process));

        if (MapStatus(status) == DownloadStatus::Failed) {
            Log::Error("[Downloader] Download failed (reason=download-{}) id={}. {}", status, downloadId,
                       process->GetStateSummary());
        }
        if (IsTerminal(status))
            co_return status == InternalDownloadStatus::Completed;

        stale = process->Progress() > lastProgress ? 0ms : stale + PollInterval;
        lastProgress = process->Progress();
        if (stale == StallReportAfter) {
            Log::Error("[Downloader] Download stalled {}s with no progress (not yet aborted). {}",
                       StallReportAfter.count(), process->GetStateSummary());
        }
    }

    Log::Error("[Downloader] Download aborted after {}s with no progress. {}", AbortAfter.count(),
               process->GetStateSummary());
    co_return false;
}

} // namespace

Downloader::Downloader()
    : _transport(std::make_shared<HttpTransport>()), _helper(std::make_shared<DownloaderHelperHttp>(_transport))
{
}

Downloader::Downloader(std::shared_ptr<IDownloadHelper> helper)
    : _transport(std::make_shared<HttpTransport>()), _helper(std::move(helper))
{
}

Task<bool> Downloader::DownloadFileAsync(std::string url, std::filesystem::path destinationPath,
                                         DownloadProgressHandler progress, CancellationToken token,
                                         std::int64_t expectedSize)
{
    return DownloadFilesAsync(NewGuid(), {{std::move(url), std::move(destinationPath), expectedSize}},
                              std::move(progress), std::move(token));
}

Task<bool> Downloader::DownloadFilesAsync(std::string downloadId, std::vector<DownloadFile> files,
                                          DownloadProgressHandler progress, CancellationToken token)
{
    const auto process = MakeProcess(files);
    const auto request = _activeCts.emplace(downloadId, CancellationTokenSource::Linked({token}));
    const ScopeExit forget([&] { _activeCts.erase(request); });
    token = request->second.Token();
    if (token.IsCancellationRequested())
        co_return false;

    const auto cancellation = token.Register([process] { process->CancelDownload(); });
    bool completed = false;
    try {
        process->StartDownload();
        completed = co_await FollowAsync(downloadId, process, std::move(progress), token);
    } catch (const OperationCanceled&) {
    } catch (const std::exception& error) {
        Log::Error("[Downloader] {}", error.what());
    }

    // Transfers that went on would write to the very paths that the caller's next try uses.
    if (!completed)
        process->CancelDownload();
    co_return completed;
}

std::shared_ptr<DownloadProcess> Downloader::MakeProcess(const std::vector<DownloadFile>& files) const
{
    std::vector<std::shared_ptr<DownloadThread>> threads;
    for (const auto& file : files) {
        const auto url = Url::Parse(file.Url);
        if (!url) {
            throw std::invalid_argument(fmt::format("The address of {} is not a valid http or https address",
                                                    file.DestinationPath.filename().string()));
        }
        threads.push_back(std::make_shared<DownloadThread>(DownloadItem{*url, file.DestinationPath, file.ExpectedSize},
                                                           _helper, _transport));
    }
    return std::make_shared<DownloadProcess>(std::move(threads), _helper->MaxConcurrentDownloads());
}

void Downloader::CancelDownload(const std::string& downloadId)
{
    for (auto [request, end] = _activeCts.equal_range(downloadId); request != end; ++request)
        request->second.Cancel();
}

bool Downloader::IsDownloading(const std::string& downloadId) const
{
    return _activeCts.contains(downloadId);
}

} // namespace ViviruZI::BackgroundDownloader
