#pragma once

#include "BackgroundDownloader/DownloadRules.h"
#include "BackgroundDownloader/IDownloadHelper.h"

#include <memory>

namespace ViviruZI::inline Core {
class HttpTransport;
}

namespace ViviruZI::BackgroundDownloader {

/// Runs transfers within this process, each through one `DownloadHelperElement`.
class DownloaderHelperHttp : public IDownloadHelper, public std::enable_shared_from_this<DownloaderHelperHttp> {
public:
    explicit DownloaderHelperHttp(std::shared_ptr<HttpTransport> transport);

    Task<bool> TransferAsync(DownloadItem item, TransferReportHandler report, CancellationToken token) override;
    int MaxConcurrentDownloads() const override { return DownloadRules::MaxConcurrentTransfers; }

private:
    std::shared_ptr<HttpTransport> _transport;
};

} // namespace ViviruZI::BackgroundDownloader
