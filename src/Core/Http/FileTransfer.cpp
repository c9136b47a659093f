/*
 * Streams a download's body to a file through the hooks of Transfer. Prepare opens the file,
 * Receive checks the status and writes each piece, and Finish checks the status for an answer that
 * had no body. Commit then syncs and closes the file, while Discard closes and removes it. File
 * errors leave the hooks and Commit as HttpError.
 */
#include "Core/Http/FileTransfer.h"

#include "Core/Http/Redirects.h"

#include "Core/Log.h"
#include "Core/LogCategories.h"

#include <curl/curl.h>

namespace ViviruZI::inline Core {
namespace {

/// Large pieces keep the number of system calls down at the speed of a local network.
constexpr long ReceiveBufferSize = 512 * 1024;

template <class Operation>
void OnStorage(Operation operation)
{
    try {
        operation();
    } catch (const FileError& error) {
        throw HttpError(HttpFailure::Storage, error.what());
    }
}

} // namespace

FileTransfer::FileTransfer(const HttpDownload& download)
    : Transfer(download.Url),
      _path(download.File),
      _progress(download.Progress ? download.Progress : std::make_shared<HttpProgress>()),
      _followRedirects(download.FollowRedirects),
      _mainThread(MainLoop::Current().GetPoster())
{
    SetStallTimeout(download.StallTimeout);
    _progress->BytesReceived = 0;
    _progress->TotalBytes = 0;
}

std::int64_t FileTransfer::Commit()
{
    try {
        OnStorage([this] { _file->Sync(); });
    } catch (const HttpError&) {
        // The transfer itself had gone well by now, so Commit removes the file on its own.
        Discard();
        throw;
    }
    _file.reset();
    return _progress->BytesReceived;
}

void FileTransfer::Prepare()
{
    curl_easy_setopt(Handle(), CURLOPT_BUFFERSIZE, ReceiveBufferSize);
    curl_easy_setopt(Handle(), CURLOPT_FOLLOWLOCATION, static_cast<long>(_followRedirects));
    OnStorage([this] {
        Files::CreateDirectories(_path.parent_path());
        _file.emplace(_path);
    });
}

void FileTransfer::Receive(std::string_view bytes)
{
    // Checked before the write, so that the body of an error page never reaches the file.
    RequireSuccessStatus();
    OnStorage([&] { _file->Write(bytes); });

    curl_off_t announced = 0;
    curl_easy_getinfo(Handle(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    // libcurl answers -1 while the length is unknown, which becomes 0 here.
    _progress->TotalBytes = std::max<curl_off_t>(announced, 0);
    _progress->BytesReceived += std::ssize(bytes);
    TellProgress();
}

void FileTransfer::TellProgress()
{
    // Taken back before the counts are read, so that bytes which arrive meanwhile are told of once more.
    if (_progress->Changed && !_changePosted->exchange(true)) {
        // The lambda shares the flag and the progress rather than holding this transfer, so it can
        // still run after the transfer is gone.
        _mainThread.Post([posted = _changePosted, progress = _progress] {
            posted->store(false);
            progress->Changed();
        });
    }
}

void FileTransfer::Discard()
{
    // When opening the file failed there is no writer, and whatever lies at the path is left
    // alone.
    if (!_file)
        return;
    _file.reset();
    try {
        Files::Remove(_path);
    } catch (const FileError& error) {
        // Logged rather than thrown, so that Commit still rethrows the sync error.
        Log::Warning(Logs::Plain, "A failed download left its file behind: {}", error.what());
    }
}

void FileTransfer::RequireSuccessStatus() const
{
    // No range is ever asked for, so a partial answer is not the file.
    constexpr int PartialContent = 206;
    if (const auto redirect = NotFollowedRedirect(_reply))
        throw HttpError(HttpFailure::BadStatus, *redirect);
    if (_reply.StatusCode / 100 != 2 || _reply.StatusCode == PartialContent)
        throw HttpError(HttpFailure::BadStatus, fmt::format("HTTP {}: {}", _reply.StatusCode, _reply.StatusText));
}

} // namespace ViviruZI::inline Core
