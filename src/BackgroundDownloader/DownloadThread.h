#pragma once

#include "BackgroundDownloader/DownloadItem.h"
#include "BackgroundDownloader/DownloadRules.h"
#include "BackgroundDownloader/IDownloadHelper.h"
#include "BackgroundDownloader/InternalDownloadStatus.h"
#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"

#include <memory>
#include <optional>

namespace ViviruZI::inline Core {
class HttpTransport;
}

namespace ViviruZI::BackgroundDownloader {

class DownloadProcess;

/// One file of a request, over all of its tries: a task of its own, though no thread of the operating system.
class DownloadThread : public std::enable_shared_from_this<DownloadThread> {
public:
    static constexpr int MaxRetries = DownloadRules::MaxFileRetries;

    DownloadThread(DownloadItem item, std::shared_ptr<IDownloadHelper> helper,
                   std::shared_ptr<HttpTransport> transport);

    /// Waits for a place among the request's running files, then tries the file until it is complete or out of tries,
    /// and tells the request of every change. A file whose size is not known asks the server for it first.
    Task<> RunAsync(std::shared_ptr<DownloadProcess> request, CancellationToken token);

    const DownloadItem& Item() const { return _item; }
    std::string FileName() const { return _item.DestinationPath.filename().string(); }
    std::optional<std::int64_t> Size() const { return _size; }
    float Progress() const { return _progress; }
    InternalDownloadStatus Status() const { return _status; }

private:
    /// Whether the size could be had. Throws `OperationCanceled`.
    Task<bool> QuerySizeAsync(CancellationToken token);
    void Change(DownloadProcess& request, InternalDownloadStatus status, float progress);

    DownloadItem _item;
    std::shared_ptr<IDownloadHelper> _helper;
    std::shared_ptr<HttpTransport> _transport;
    std::optional<std::int64_t> _size;
    float _progress = 0;
    InternalDownloadStatus _status = InternalDownloadStatus::Created;
};

} // namespace ViviruZI::BackgroundDownloader
