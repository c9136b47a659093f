#pragma once

#include "BackgroundDownloader/Android/IAndroidDownloader.h"
#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"

#include <filesystem>
#include <map>
#include <memory>

namespace ViviruZI::BackgroundDownloader {

class DownloaderHelperHttp;

/// Stands in for the Android download class where there is no Android. It really transfers the files, a few at a time
/// and in the order in which they were handed over.
class SimulatedAndroidDownloader : public IAndroidDownloader,
                                   public std::enable_shared_from_this<SimulatedAndroidDownloader> {
public:
    SimulatedAndroidDownloader();

    std::int64_t StartDownload(const std::string& url, const std::string& destination, const std::string& title,
                               bool showsNotification) override;
    std::int32_t GetDownloadProgress(std::int64_t id) override;
    void CancelDownload(std::int64_t id) override;

private:
    struct Transfer {
        std::string Url;
        std::filesystem::path Destination;
        bool IsStarted = false;
        /// The percentage, or a `TransferCode`.
        std::int32_t Answer = TransferCode::NoProgressYet;
        CancellationTokenSource Cancellation;
    };

    void StartWaitingTransfers();
    Task<> RunAsync(std::int64_t id, CancellationToken token);

    std::shared_ptr<DownloaderHelperHttp> _http;
    std::map<std::int64_t, Transfer> _transfers;
    std::int64_t _lastId = 0;
};

} // namespace ViviruZI::BackgroundDownloader
