#include "BackgroundDownloader/Http/DownloaderHelperHttp.h"

#include "BackgroundDownloader/Http/DownloadHelperElement.h"
#include "Core/Async/WorkerPool.h"
#include "Core/Http/HttpTransport.h"
#include "Data/Services/IDownloader.h"

namespace ViviruZI::BackgroundDownloader {

DownloaderHelperHttp::DownloaderHelperHttp(std::shared_ptr<HttpTransport> transport) : _transport(std::move(transport))
{
}

Task<bool> DownloaderHelperHttp::TransferAsync(DownloadItem item, TransferReportHandler report, CancellationToken token)
{
    const auto element = std::make_shared<DownloadHelperElement>(item.DestinationPath, PartialFileEnding);
    if (!element->ClearTemporaryFile())
        co_return false;

    // At once, and not when this resumes: a successor may take the same paths before then.
    const auto cancellation = token.Register([element] { element->Cancel(); });
    try {
        // No stall limit here: the request watches its files as a whole.
        const HttpDownload download{item.Url.Text, element->TemporaryPath(), element->ProgressFor(std::move(report)),
                                    0ms, item.FollowRedirects};
        const std::int64_t bytes = co_await _transport->Download(download, token);
        if (bytes == 0 && item.MayBeEmpty)
            element->NoteEmpty();
        if (bytes > 0 || item.MayBeEmpty)
            co_return co_await RunOnWorker([element] { return element->MoveIntoPlace(); });
        element->FailEmpty();
    } catch (const HttpError& error) {
        if (!token.IsCancellationRequested())
            element->Fail(error);
    } catch (const OperationCanceled&) {
    } catch (const std::exception& error) {
        if (!token.IsCancellationRequested())
            element->Fail(HttpError(HttpFailure::Storage, error.what()));
    }
    co_return false;
}

} // namespace ViviruZI::BackgroundDownloader
