#include "BackgroundDownloader/Downloader.h"

#include "BackgroundDownloader/DownloadProcess.h"
#include "BackgroundDownloader/Http/DownloaderHelperHttp.h"
#include "Core/Crypto/SecureRandom.h"
#include "Core/Http/HttpTransport.h"
#include "Core/ScopeExit.h"

namespace ViviruZI::BackgroundDownloader {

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
    const auto process = MakeProcess(downloadId, files, std::move(progress));
    const auto request = _activeCts.emplace(downloadId, CancellationTokenSource::Linked({token}));
    const ScopeExit forget([&] { _activeCts.erase(request); });
    auto stop = request->second;
    if (stop.IsCancellationRequested())
        co_return false;

    process->StartDownload();
    for (const auto& thread : process->Threads())
        thread->RunAsync(process, stop.Token()).Forget();
    const bool completed = co_await process->WaitForEndAsync(stop.Token());

    // Transfers that went on would write to the very paths that the caller's next try uses.
    if (!completed)
        stop.Cancel();
    co_return completed;
}

std::shared_ptr<DownloadProcess> Downloader::MakeProcess(std::string downloadId, const std::vector<DownloadFile>& files,
                                                         DownloadProgressHandler progress) const
{
    std::vector<std::shared_ptr<DownloadThread>> threads;
    for (const auto& file : files) {
        const auto url = Url::Parse(file.Url);
        if (!url) {
            throw std::invalid_argument(fmt::format("The address of {} is not a valid http or https address",
                                                    file.DestinationPath.filename().string()));
        }
        threads.push_back(std::make_shared<DownloadThread>(
            DownloadItem{*url, file.DestinationPath, file.ExpectedSize, file.MayBeEmpty, file.FollowRedirects}, _helper,
            _transport));
    }
    return std::make_shared<DownloadProcess>(std::move(downloadId), std::move(threads),
                                             _helper->MaxConcurrentDownloads(), std::move(progress));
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
