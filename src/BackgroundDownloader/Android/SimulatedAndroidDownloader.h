#pragma once

#include "BackgroundDownloader/Android/IAndroidDownloader.h"
#include "BackgroundDownloader/Http/DownloaderHelperHttp.h"

#include <map>
#include <optional>

namespace ViviruZI::BackgroundDownloader {

/// Stands in for the Android download class where there is no Android. It really transfers the files, a few at a time
/// and in the order in which they were handed over.
class SimulatedAndroidDownloader : public IAndroidDownloader {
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
        TransferId Running = NoTransfer;
        std::optional<std::int32_t> Outcome = std::nullopt;
    };

    void StartWaitingTransfers();

    DownloaderHelperHttp _http;
    std::map<std::int64_t, Transfer> _transfers;
    std::int64_t _lastId = 0;
};

} // namespace ViviruZI::BackgroundDownloader
