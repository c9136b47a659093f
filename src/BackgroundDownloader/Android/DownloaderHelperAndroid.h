#pragma once

#include "BackgroundDownloader/Android/IAndroidDownloader.h"
#include "BackgroundDownloader/IDownloadHelper.h"

#include <memory>

namespace ViviruZI::BackgroundDownloader {

/// Hands every transfer to the Android download class, which decides how many run together. The class only answers
/// when asked, so this asks it about each transfer every 200 ms and passes on what it hears.
class DownloaderHelperAndroid : public IDownloadHelper, public std::enable_shared_from_this<DownloaderHelperAndroid> {
public:
    static constexpr auto PollInterval = std::chrono::milliseconds(200);

    /// Null when the Android object could not be made; no transfer starts then.
    explicit DownloaderHelperAndroid(std::shared_ptr<IAndroidDownloader> downloadHelper);

    Task<bool> TransferAsync(DownloadItem item, TransferReportHandler report, CancellationToken token) override;
    int MaxConcurrentDownloads() const override;

private:
    std::shared_ptr<IAndroidDownloader> _downloadHelper;
};

} // namespace ViviruZI::BackgroundDownloader
