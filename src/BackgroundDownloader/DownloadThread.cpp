#include "BackgroundDownloader/DownloadThread.h"

#include "Core/Http/HttpTransport.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Core/Text/Strings.h"
#include "Data/Services/IDownloader.h"

#include <cmath>

namespace ViviruZI::BackgroundDownloader {

using enum InternalDownloadStatus;

namespace {

bool IsCode(float answer, int code)
{
    return std::abs(answer - static_cast<float>(code)) < 0.1f;
}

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

void DownloadThread::StartDownload()
{
    if (std::exchange(_startRequested, true))
        return;

    if (_size > 0)
        StartTransfer();
    else
        QuerySizeAndStartAsync().Forget();
}

Task<> DownloadThread::QuerySizeAndStartAsync()
{
    HttpCall call;
    call.Url = _item.Url.Text;
    call.Method = HttpMethod::Head;
    try {
        const auto reply = co_await _transport->Send(std::move(call), _sizeQuery.Token());
        if (_sizeQuery.IsCancellationRequested())
            co_return;
        _size = ContentLength(reply);
        StartTransfer();
    } catch (const HttpError&) {
        _status = Failed;
        Log::Warning("[DownloadThread] HEAD request failed: state=Error, code=");
    }
}

void DownloadThread::StartTransfer()
{
    try {
        _status = Downloading;
        _id = _helper->StartDownload(_item.Url.Text, _item.DestinationPath, PartialFileEnding, "");
    } catch (const std::exception& error) {
        _status = Failed;
        Log::Warning("[DownloadThread] StartDownload failed: {}", error.what());
    }
}

void DownloadThread::Refresh()
{
    if (IsTerminal(_status) || _id == NoTransfer)
        return;

    try {
        Adopt(_helper->GetDownloadProgress(_id));
    } catch (const std::exception& error) {
        if (!std::exchange(_progressErrorLogged, true)) {
            Log::Warning("[DownloadThread] GetDownloadProgress threw for {}, keeping the previous state: {}",
                         FileName(), error.what());
        }
    }
}

void DownloadThread::Adopt(float answer)
{
    _progress = std::max(answer, 0.f);
    if (IsCode(answer, TransferCode::UnknownId)) {
        WaitForForgottenTransfer();
        return;
    }

    _waitingToRetrySince.reset();
    if (answer > 0 && answer < 1)
        _status = Downloading;
    else if (std::abs(answer - 1) < 0.001f)
        _status = Completed;
    else if (IsCode(answer, TransferCode::NoProgressYet))
        _status = Waiting;
    else if (IsCode(answer, TransferCode::Failed))
        _status = Failed;
}

void DownloadThread::WaitForForgottenTransfer()
{
    if (!_waitingToRetrySince)
        _waitingToRetrySince = Clock::Now();

    _status = Clock::Now() - *_waitingToRetrySince < WaitingToRetryLimit ? Waiting : Failed;
    if (_status == Failed) {
        Log::Warning("[DownloadThread] {} waiting to retry for {}s, queueing it again", FileName(),
                     WaitingToRetryLimit.count());
    }
}

void DownloadThread::RetryReset()
{
    if (_id != NoTransfer)
        _helper->CancelDownload(std::exchange(_id, NoTransfer));

    _startRequested = false;
    _progress = 0;
    _status = Created;
    _waitingToRetrySince.reset();
    Log::Info("[DownloadThread] Retry {}/{} for {}", ++_retryCount, MaxRetries, _item.DestinationPath.string());
}

void DownloadThread::CancelDownload()
{
    _sizeQuery.Cancel();
    if (_id == NoTransfer || _status == Completed)
        return;

    _status = Cancelled;
    _helper->CancelDownload(std::exchange(_id, NoTransfer));
}

} // namespace ViviruZI::BackgroundDownloader
