#pragma once

#include "Core/Event.h"
#include "Data/Services/IDownloader.h"
#include "Data/Services/IFileSystem.h"
#include "Data/Services/INetworkChecker.h"
#include "Platform/Internal/StorageService.h"
#include "Platform/Records/DownloadRecords.h"

#include <memory>

namespace ViviruZI::Platform {

/// What the collaborators of `DownloadService` share.
struct DownloadContext {
    std::shared_ptr<IDownloader> Downloader;
    std::shared_ptr<IFileSystem> FileSystem;
    std::shared_ptr<StorageService> Storage;
    std::shared_ptr<INetworkChecker> Network;
    bool PreferDirectUrlForSubtitles = false;
    Event<const DownloadQueueEvent&> StateChanged;

    /// Raises `StateChanged`. A handler that throws ends the dispatch, but not the download.
    void FireEvent(const DownloadQueueEvent& change) const;
};

} // namespace ViviruZI::Platform
