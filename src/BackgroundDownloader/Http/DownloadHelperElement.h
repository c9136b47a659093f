#pragma once

#include "BackgroundDownloader/IDownloadHelper.h"
#include "Core/Http/HttpTypes.h"

#include <filesystem>
#include <memory>
#include <mutex>

namespace ViviruZI::BackgroundDownloader {

/// The files of one transfer within this process. The body streams into a temporary file, which takes the
/// destination's name only when the server answered 2xx and the whole body is on the disk; an empty body counts
/// only for a file that may be empty.
class DownloadHelperElement : public std::enable_shared_from_this<DownloadHelperElement> {
public:
    DownloadHelperElement(std::filesystem::path destination, const std::string& temporaryFileTag);

    /// Clears away what an earlier transfer left; false when that is not possible.
    bool ClearTemporaryFile() const;
    /// Progress that reaches `report` for as long as this element lives.
    std::shared_ptr<HttpProgress> ProgressFor(TransferReportHandler report);
    /// Whether the file took the destination's name; on a worker, since it waits for the storage device.
    bool MoveIntoPlace();
    /// Logs why the transfer failed and removes both files.
    void Fail(const HttpError& error) const;
    void FailEmpty() const;
    /// Logs that a file which may be empty arrived so.
    void NoteEmpty() const;
    /// Once this returns, the element never touches either of its paths again.
    void Cancel();

    const std::filesystem::path& TemporaryPath() const { return _temporaryPath; }

private:
    void RemoveFiles() const;
    void Remove(const std::filesystem::path& file) const;

    const std::filesystem::path _pathToSave;
    const std::filesystem::path _temporaryPath;
    TransferReportHandler _report;

    /// Keeps a late rename, on a worker, from taking the half-written file of the transfer that replaced this one.
    std::mutex _renameLock;
    bool _mayRename = true; // guarded by _renameLock
};

} // namespace ViviruZI::BackgroundDownloader
