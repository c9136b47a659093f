#include "BackgroundDownloader/Http/DownloadHelperElement.h"

#include "Core/Async/WorkerPool.h"
#include "Core/Files/Files.h"
#include "Core/Http/HttpTransport.h"
#include "Core/Log.h"

namespace ViviruZI::BackgroundDownloader {

DownloadHelperElement::DownloadHelperElement(std::filesystem::path destination, const std::string& temporaryFileTag)
    : _pathToSave(std::move(destination)), _temporaryPath(_pathToSave.string() + temporaryFileTag)
{
}

Task<> DownloadHelperElement::RunAsync(std::shared_ptr<HttpTransport> transport, std::string url)
{
    try {
        Files::Remove(_temporaryPath);
    } catch (const FileError& error) {
        Log::Warning("[DownloaderHelperHttp] Cannot delete temp file (locked): {}", error.what());
        _hasFailed = true;
        co_return;
    }

    try {
        // No stall limit here: the downloader watches the request as a whole.
        const auto size = co_await transport->Download({url, _temporaryPath, _progress, 0ms}, _cancellation.Token());
        if (size > 0) {
            co_await RunOnWorker([this] { MoveIntoPlace(); });
            _isDone = true;
            co_return;
        }
        Log::Warning("[DownloaderHelperHttp] Temp file is empty after download: {}", _temporaryPath.string());
    } catch (const HttpError& error) {
        if (!_cancellation.IsCancellationRequested())
            Report(error);
    } catch (const std::exception& error) {
        if (!_cancellation.IsCancellationRequested())
            Report(HttpError(HttpFailure::Storage, error.what()));
    }

    if (!_cancellation.IsCancellationRequested()) {
        Remove(_temporaryPath);
        Remove(_pathToSave);
        _hasFailed = true;
    }
}

void DownloadHelperElement::Cancel()
{
    {
        const std::scoped_lock lock(_renameLock);
        _mayRename = false;
    }
    _cancellation.Cancel();
    Remove(_temporaryPath);
}

float DownloadHelperElement::Progress() const
{
    const auto total = static_cast<double>(_progress->TotalBytes);
    return total > 0 ? static_cast<float>(static_cast<double>(_progress->BytesReceived) / total) : 0;
}

void DownloadHelperElement::MoveIntoPlace()
{
    const std::scoped_lock lock(_renameLock);
    if (_mayRename)
        Files::Move(_temporaryPath, _pathToSave);
}

void DownloadHelperElement::Report(const HttpError& error) const
{
    if (error.Failure() == HttpFailure::Storage) {
        Log::Error("[DownloaderHelperHttp] Download failed for {}: {}", _pathToSave.string(), error.what());
    } else {
        Log::Warning("[DownloaderHelperHttp] Request finished with state: Error ({}) for {}", error.what(),
                     _pathToSave.string());
    }
}

void DownloadHelperElement::Remove(const std::filesystem::path& file) const
{
    try {
        Files::Remove(file);
    } catch (const FileError& error) {
        Log::Warning("[DownloaderHelperHttp] Cleanup failed for {}: {}", _pathToSave.string(), error.what());
    }
}

} // namespace ViviruZI::BackgroundDownloader
