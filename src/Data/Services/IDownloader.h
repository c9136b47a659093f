#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Data/Services/DownloadProgress.h"

namespace ViviruZI::inline Data {

struct DownloadFile {
    std::string Url;
    std::filesystem::path DestinationPath;
    /// 0 when unknown.
    std::int64_t ExpectedSize = 0;
    /// A file that may arrive empty, such as subtitles with no cue: it is kept as it came instead of failing.
    bool MayBeEmpty = false;
    /// A scenario's media, whose host may send for it elsewhere: it may follow a redirect, though never from HTTPS to
    /// HTTP. Any other file follows none.
    bool FollowRedirects = false;

    bool operator==(const DownloadFile&) const = default;
};

/// What a file has after its name until it is complete.
inline constexpr const char* PartialFileEnding = ".temp";

/// Called on the main thread whenever the progress or the state of a download changes. May be empty.
using DownloadProgressHandler = std::function<void(const DownloadProgress&)>;

/// Downloads files to local paths. A file carries the ending ".temp" until it is complete, so one that has its final
/// name is whole.
class IDownloader {
public:
    virtual ~IDownloader() = default;

    /// A download of one file under a fresh id.
    virtual Task<bool> DownloadFileAsync(std::string url, std::filesystem::path destinationPath,
                                         DownloadProgressHandler progress, CancellationToken token,
                                         std::int64_t expectedSize) = 0;

    /// True only when every file is complete; false when one failed, or the download stalled or was cancelled.
    virtual Task<bool> DownloadFilesAsync(std::string downloadId, std::vector<DownloadFile> files,
                                          DownloadProgressHandler progress, CancellationToken token) = 0;

    /// Does nothing when no such download runs.
    virtual void CancelDownload(const std::string& downloadId) = 0;
    virtual bool IsDownloading(const std::string& downloadId) const = 0;
};

} // namespace ViviruZI::inline Data
