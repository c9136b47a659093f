#pragma once

#include "Core/Async/AsyncSemaphore.h"
#include "Data/Result.h"
#include "Data/Services/IHttpClient.h"

#include <filesystem>
#include <map>

namespace ViviruZI::Platform {

class StorageService;

/// Fetches each picture of the catalogue once and serves it from the disk ever after.
class CatalogueImageCache : public std::enable_shared_from_this<CatalogueImageCache> {
public:
    using PathResult = Result<std::filesystem::path>;

    static constexpr int MaxConcurrentTransfers = 6;

    CatalogueImageCache(std::shared_ptr<IHttpClient> httpClient, std::shared_ptr<StorageService> storage,
                        std::string apiUrl);

    /// Failures are results, but a request that is cancelled while it waits for its turn ends as cancelled.
    Task<PathResult> GetAsync(std::string url, std::string hash, CancellationToken token);

private:
    Task<PathResult> DownloadImageInternalAsync(std::string url, std::string hash, CancellationToken token);
    Task<PathResult> StoreAsync(std::string hash, std::vector<std::uint8_t> data, CancellationToken token);
    std::string Absolute(const std::string& url) const;

    std::shared_ptr<IHttpClient> _httpClient;
    std::shared_ptr<StorageService> _storage;
    std::string _apiUrl;
    AsyncSemaphore _imageSemaphore{MaxConcurrentTransfers};
    std::map<std::string, Task<PathResult>> _imageDownloadsInProgress;
};

} // namespace ViviruZI::Platform
