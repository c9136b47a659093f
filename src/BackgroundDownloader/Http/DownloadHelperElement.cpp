#include "BackgroundDownloader/Http/DownloadHelperElement.h"

#include "BackgroundDownloader/LogCategories.h"
#include "Core/Files/Files.h"
#include "Core/Log.h"

#include <algorithm>

namespace ViviruZI::BackgroundDownloader {
namespace {

/// Having all bytes is not being done: the file is still to be synced and renamed.
constexpr float HighestRunningFraction = 0.99f;

} // namespace

DownloadHelperElement::DownloadHelperElement(std::filesystem::path destination, const std::string& temporaryFileTag)
    : _pathToSave(std::move(destination)), _temporaryPath(_pathToSave.string() + temporaryFileTag)
{
}

bool DownloadHelperElement::ClearTemporaryFile() const
{
    try {
        Files::Remove(_temporaryPath);
        return true;
    } catch (const FileError& error) {
        Log::Warning(Logs::DownloaderHelperHttp, "Cannot delete temp file (locked): {}", error.what());
        return false;
    }
}

std::shared_ptr<HttpProgress> DownloadHelperElement::ProgressFor(TransferReportHandler report)
{
    _report = std::move(report);
    const auto progress = std::make_shared<HttpProgress>();
    // Weakly: the transport's thread may be the last to let go of the progress, and must not end what owns it.
    progress->Changed = [element = weak_from_this(), counts = std::weak_ptr(progress)] {
        const auto alive = element.lock();
        const auto bytes = counts.lock();
        if (!alive || !bytes)
            return;
        const auto total = static_cast<double>(bytes->TotalBytes);
        const auto received = static_cast<double>(bytes->BytesReceived);
        alive->_report({true, total > 0 ? std::min(static_cast<float>(received / total), HighestRunningFraction) : 0});
    };
    return progress;
}

bool DownloadHelperElement::MoveIntoPlace()
{
    const std::scoped_lock lock(_renameLock);
    if (_mayRename)
        Files::Move(_temporaryPath, _pathToSave);
    return _mayRename;
}

void DownloadHelperElement::Fail(const HttpError& error) const
{
    if (error.Failure() == HttpFailure::Storage) {
        Log::Error(Logs::DownloaderHelperHttp, "Download failed for {}: {}", _pathToSave.string(), error.what());
    } else {
        Log::Warning(Logs::DownloaderHelperHttp, "Request finished with state: Error ({}) for {}", error.what(),
                     _pathToSave.string());
    }
    RemoveFiles();
}

void DownloadHelperElement::FailEmpty() const
{
    Log::Warning(Logs::DownloaderHelperHttp, "Temp file is empty after download: {}", _temporaryPath.string());
    RemoveFiles();
}

void DownloadHelperElement::NoteEmpty() const
{
    Log::Warning(Logs::DownloaderHelperHttp, "{} arrived empty, and is kept so", _pathToSave.string());
}

void DownloadHelperElement::Cancel()
{
    {
        const std::scoped_lock lock(_renameLock);
        _mayRename = false;
    }
    Remove(_temporaryPath);
}

void DownloadHelperElement::RemoveFiles() const
{
    Remove(_temporaryPath);
    Remove(_pathToSave);
}

void DownloadHelperElement::Remove(const std::filesystem::path& file) const
{
    try {
        Files::Remove(file);
    } catch (const FileError& error) {
        Log::Warning(Logs::DownloaderHelperHttp, "Cleanup failed for {}: {}", _pathToSave.string(), error.what());
    }
}

} // namespace ViviruZI::BackgroundDownloader
