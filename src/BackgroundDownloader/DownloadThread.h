#pragma once

#include "BackgroundDownloader/DownloadItem.h"
#include "BackgroundDownloader/IDownloadHelper.h"
#include "BackgroundDownloader/InternalDownloadStatus.h"
#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Core/Time/Clock.h"

#include <memory>
#include <optional>

namespace ViviruZI::inline Core {
class HttpTransport;
}

namespace ViviruZI::BackgroundDownloader {

/// One file of a request, over all of its tries. No thread of the operating system belongs to it.
class DownloadThread : public std::enable_shared_from_this<DownloadThread> {
public:
    static constexpr int MaxRetries = 3;
    static constexpr std::chrono::seconds WaitingToRetryLimit{10};

    DownloadThread(DownloadItem item, std::shared_ptr<IDownloadHelper> helper,
                   std::shared_ptr<HttpTransport> transport);

    /// Hands the file to the helper, after asking the server for its size when that is not known.
    void StartDownload();
    /// Takes over what the helper says about the transfer.
    void Refresh();
    bool CanRetry() const { return _status == InternalDownloadStatus::Failed && _retryCount < MaxRetries; }
    void RetryReset();
    /// Stops the transfer or the size query. A complete file is left alone.
    void CancelDownload();

    const DownloadItem& Item() const { return _item; }
    std::string FileName() const { return _item.DestinationPath.filename().string(); }
    std::optional<std::int64_t> Size() const { return _size; }
    float Progress() const { return _progress; }
    InternalDownloadStatus Status() const { return _status; }

private:
    Task<> QuerySizeAndStartAsync();
    void StartTransfer();
    void Adopt(float answer);
    void WaitForForgottenTransfer();

    DownloadItem _item;
    std::shared_ptr<IDownloadHelper> _helper;
    std::shared_ptr<HttpTransport> _transport;
    CancellationTokenSource _sizeQuery;

    TransferId _id = NoTransfer;
    bool _startRequested = false;
    bool _progressErrorLogged = false;
    int _retryCount = 0;
    std::optional<TimePoint> _waitingToRetrySince;
    std::optional<std::int64_t> _size;
    float _progress = 0;
    InternalDownloadStatus _status = InternalDownloadStatus::Created;
};

} // namespace ViviruZI::BackgroundDownloader
