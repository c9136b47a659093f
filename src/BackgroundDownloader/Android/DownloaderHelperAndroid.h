#pragma once

#include "BackgroundDownloader/Android/IAndroidDownloader.h"
#include "BackgroundDownloader/IDownloadHelper.h"

#include <memory>

namespace ViviruZI::BackgroundDownloader {

/// Hands every transfer to the Android download class, which decides how many run together.
class DownloaderHelperAndroid : public IDownloadHelper {
public:
    /// Null when the Android object could not be made; no transfer starts then.
    explicit DownloaderHelperAndroid(std::shared_ptr<IAndroidDownloader> downloadHelper);

    TransferId StartDownload(const std::string& url, const std::filesystem::path& destination,
                             const std::string& temporaryFileTag, const std::string& title) override;
    float GetDownloadProgress(TransferId id) override;
    void CancelDownload(TransferId id) override;
    int MaxConcurrentDownloads() const override;

private:
    std::shared_ptr<IAndroidDownloader> _downloadHelper;
};

} // namespace ViviruZI::BackgroundDownloader
