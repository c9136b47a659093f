#pragma once

#include "BackgroundDownloader/DownloadItem.h"
#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"

#include <functional>

namespace ViviruZI::BackgroundDownloader {

/// How a transfer stands, as far as the helper knows.
struct TransferReport {
    /// False while the transfer waits for its turn or has no news yet.
    bool IsRunning = false;
    /// From 0 to 1: the part of the file that has arrived.
    float Fraction = 0;

    bool operator==(const TransferReport&) const = default;
};

using TransferReportHandler = std::function<void(const TransferReport&)>;

/// What moves the bytes of single files: `DownloaderHelperHttp` within this process, or in a port the Android download
/// class through `DownloaderHelperAndroid`. Main thread only.
class IDownloadHelper {
public:
    virtual ~IDownloadHelper() = default;

    /// One try of one file. The body goes to the destination with ".temp" after its name, and the file takes the
    /// destination's name only once it is whole. Until the try ends, `report` hears on the main thread how it stands.
    /// Ends true once the file is at its destination, and false when the try failed or the token fired; the reason is
    /// logged, but not for a cancellation. Throws when the transfer cannot even be handed over.
    virtual Task<bool> TransferAsync(DownloadItem item, TransferReportHandler report, CancellationToken token) = 0;

    /// How many files of one request it may be given at a time.
    virtual int MaxConcurrentDownloads() const = 0;
};

} // namespace ViviruZI::BackgroundDownloader
