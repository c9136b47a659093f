#pragma once

#include "BackgroundDownloader/IDownloadHelper.h"

#include <map>
#include <memory>

namespace ViviruZI::inline Core {
class HttpTransport;
}

namespace ViviruZI::BackgroundDownloader {

class DownloadHelperElement;

/// Runs transfers within this process. It reports the end of a transfer once and then forgets it.
class DownloaderHelperHttp : public IDownloadHelper {
public:
    explicit DownloaderHelperHttp(std::shared_ptr<HttpTransport> transport);

    TransferId StartDownload(const std::string& url, const std::filesystem::path& destination,
                             const std::string& temporaryFileTag, const std::string& title) override;
    float GetDownloadProgress(TransferId id) override;
    void CancelDownload(TransferId id) override;
    int MaxConcurrentDownloads() const override { return 4; }

private:
    std::shared_ptr<HttpTransport> _transport;
    std::map<TransferId, std::shared_ptr<DownloadHelperElement>> _elements;
    TransferId _lastId = 0;
};

} // namespace ViviruZI::BackgroundDownloader
