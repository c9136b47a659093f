#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Core/Http/HttpTypes.h"

#include <filesystem>
#include <memory>
#include <mutex>

namespace ViviruZI::inline Core {
class HttpTransport;
}

namespace ViviruZI::BackgroundDownloader {

/// One transfer within this process. The body streams into a temporary file, which takes the destination's name only
/// when the server answered 2xx and the whole body, which must not be empty, is on the disk.
class DownloadHelperElement : public std::enable_shared_from_this<DownloadHelperElement> {
public:
    DownloadHelperElement(std::filesystem::path destination, const std::string& temporaryFileTag);

    Task<> RunAsync(std::shared_ptr<HttpTransport> transport, std::string url);
    /// Once this returns, the element never touches either of its paths again.
    void Cancel();

    float Progress() const;
    bool IsDone() const { return _isDone; }
    bool HasFailed() const { return _hasFailed; }

private:
    void MoveIntoPlace();
    void Report(const HttpError& error) const;
    void Remove(const std::filesystem::path& file) const;

    const std::filesystem::path _pathToSave;
    const std::filesystem::path _temporaryPath;
    const std::shared_ptr<HttpProgress> _progress = std::make_shared<HttpProgress>();
    CancellationTokenSource _cancellation;
    bool _isDone = false;
    bool _hasFailed = false;

    /// Keeps a late rename, on a worker, from taking the half-written file of the transfer that replaced this one.
    std::mutex _renameLock;
    bool _mayRename = true; // guarded by _renameLock
};

} // namespace ViviruZI::BackgroundDownloader
