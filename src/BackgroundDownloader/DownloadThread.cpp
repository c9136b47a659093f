#include "BackgroundDownloader/DownloadThread.h"

#include "BackgroundDownloader/DownloadProcess.h"
#include "BackgroundDownloader/LogCategories.h"
#include "Core/Http/HttpTransport.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Core/Text/Strings.h"

namespace ViviruZI::BackgroundDownloader {

using enum InternalDownloadStatus;

namespace {

std::int64_t ContentLength(const HttpReply& reply)
{
    for (const auto& [name, value] : reply.Headers) {
        if (EqualsIgnoreCase(name, "Content-Length"))
            return ParseInt64(value).value_or(0);
    }
    return 0;
}

} // namespace

DownloadThread::DownloadThread(DownloadItem item, std::shared_ptr<IDownloadHelper> helper,
                               std::shared_ptr<HttpTransport> transport)
    : _item(std::move(item)), _helper(std::move(helper)), _transport(std::move(transport))
{
    if (_item.ExpectedSize > 0)
        _size = _item.ExpectedSize;
}

Task<> DownloadThread::RunAsync(std::shared_ptr<DownloadProcess> request, CancellationToken token)
{
    AsyncSemaphore::Permit place;
    try {
        place = co_await request->TakePlaceAsync(token);
    } catch (const OperationCanceled&) {
        co_return;
    }

    const auto adopt = [this, request](const TransferReport& report) {
        Change(*request, report.IsRunning ? Downloading : Waiting, report.Fraction);
    };
    for (int retries = 0;; ++retries) {
        bool completed = false;
        try {
            if (_size > 0 || co_await QuerySizeAsync(token)) {
                Change(*request, Downloading, 0);
                completed = co_await _helper->TransferAsync(_item, adopt, token);
            }
        } catch (const OperationCanceled&) {
        } catch (const std::exception& error) {
            Log::Warning(Logs::DownloadThread, "StartDownload failed: {}", error.what());
        }

        if (completed) {
            Change(*request, Completed, 1);
            co_return;
        }
        if (token.IsCancellationRequested()) {
            // Only what was handed over is stopped; a file still waiting for its size or its place was never started.
            if (_status != Created)
                Change(*request, Cancelled, 0);
            co_return;
        }
        if (retries == MaxRetries) {
            Change(*request, Failed, 0);
            co_return;
        }
        Log::Info(Logs::DownloadThread, "Retry {}/{} for {}", retries + 1, MaxRetries, _item.DestinationPath.string());
        Change(*request, Created, 0);
    }
}

Task<bool> DownloadThread::QuerySizeAsync(CancellationToken token)
{
    HttpRequest call{.Url = _item.Url.Text, .Method = HttpMethod::Head};
    try {
        _size = ContentLength(co_await _transport->Send(std::move(call), token));
        co_return true;
    } catch (const HttpError&) {
        Log::Warning(Logs::DownloadThread, "HEAD request failed: state=Error, code=");
        co_return false;
    }
}

void DownloadThread::Change(DownloadProcess& request, InternalDownloadStatus status, float progress)
{
    if (status == _status && progress == _progress)
        return;
    _status = status;
    _progress = progress;
    request.OnFileChanged();
}

} // namespace ViviruZI::BackgroundDownloader
