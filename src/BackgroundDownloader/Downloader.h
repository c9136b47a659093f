#pragma once

#include "BackgroundDownloader/IDownloadHelper.h"
#include "Data/Services/IDownloader.h"

#include <map>
#include <memory>

namespace ViviruZI::inline Core {
class HttpTransport;
}

namespace ViviruZI::BackgroundDownloader {

class DownloadProcess;

/// The application's `IDownloader`. It moves no bytes itself: each file of a request is a `DownloadThread` that hands
/// its tries to a helper, and the request's `DownloadProcess` sums up their progress and gives up on a stall.
class Downloader : public IDownloader, public std::enable_shared_from_this<Downloader> {
public:
    /// Transfers the files within this process.
    Downloader();
    /// Transfers the files through the given helper, such as a `DownloaderHelperAndroid`. Only the tests do so: on a
    /// desktop the application transfers within the process.
    explicit Downloader(std::shared_ptr<IDownloadHelper> helper);

    Task<bool> DownloadFileAsync(std::string url, std::filesystem::path destinationPath,
                                 DownloadProgressHandler progress, CancellationToken token,
                                 std::int64_t expectedSize) override;
    /// Throws `std::invalid_argument`, before any file starts, for an address that is not an absolute http or https
    /// one.
    Task<bool> DownloadFilesAsync(std::string downloadId, std::vector<DownloadFile> files,
                                  DownloadProgressHandler progress, CancellationToken token) override;
    void CancelDownload(const std::string& downloadId) override;
    bool IsDownloading(const std::string& downloadId) const override;

private:
    std::shared_ptr<DownloadProcess> MakeProcess(std::string downloadId, const std::vector<DownloadFile>& files,
                                                 DownloadProgressHandler progress) const;

    std::shared_ptr<HttpTransport> _transport;
    std::shared_ptr<IDownloadHelper> _helper;
    /// The running requests by their ids.
    std::multimap<std::string, CancellationTokenSource> _activeCts;
};

} // namespace ViviruZI::BackgroundDownloader
