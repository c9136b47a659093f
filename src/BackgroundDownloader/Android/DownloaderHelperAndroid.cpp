#include "BackgroundDownloader/Android/DownloaderHelperAndroid.h"

#include "Core/Log.h"

#include <limits>

namespace ViviruZI::BackgroundDownloader {

DownloaderHelperAndroid::DownloaderHelperAndroid(std::shared_ptr<IAndroidDownloader> downloadHelper)
    : _downloadHelper(std::move(downloadHelper))
{
}

TransferId DownloaderHelperAndroid::StartDownload(const std::string& url, const std::filesystem::path& destination,
                                                  const std::string& temporaryFileTag, const std::string& title)
{
    if (!_downloadHelper) {
        Log::Info("Download Helper is null!");
        return NoTransfer;
    }
    return _downloadHelper->StartDownload(url, "file://" + destination.string() + temporaryFileTag, title, false);
}

float DownloaderHelperAndroid::GetDownloadProgress(TransferId id)
{
    if (id == NoTransfer || !_downloadHelper)
        return TransferCode::NoProgressYet;

    const auto answer = static_cast<float>(_downloadHelper->GetDownloadProgress(id));
    return answer < 0 ? answer : answer / 100;
}

void DownloaderHelperAndroid::CancelDownload(TransferId id)
{
    if (_downloadHelper)
        _downloadHelper->CancelDownload(id);
}

int DownloaderHelperAndroid::MaxConcurrentDownloads() const
{
    return std::numeric_limits<int>::max();
}

} // namespace ViviruZI::BackgroundDownloader
