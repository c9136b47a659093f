#pragma once

#include "Core/Async/AsyncSemaphore.h"
#include "Core/Async/Task.h"
#include "Data/Account/ClientData.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ViviruZI::Engine {
class Texture;
}
namespace ViviruZI::Platform {
class IDownloadService;
}

namespace ViviruZI::Application {

/// Turns the addresses of covers and logos into textures. A picture is fetched once and read from disk afterwards,
/// also offline. The least recently used textures leave memory first, but never one that somebody still holds.
class ImageCache : public std::enable_shared_from_this<ImageCache> {
public:
    using Picture = std::shared_ptr<Engine::Texture>;
    static constexpr size_t MaxCacheSize = 96;

    explicit ImageCache(std::shared_ptr<Platform::IDownloadService> downloads);

    /// Null on any failure. Callers share a load, so none of them can cancel it. A texture in memory is given at once.
    Task<Picture> GetAsync(std::string url);
    Task<Picture> GetClientLogoAsync(const std::string& clientId);

    void UpdateClients(const std::vector<ClientData>& clients);
    void ClearMemoryCache();

    /// The name of an address's file in the picture cache.
    static std::string ComputeHash(std::string_view url);

private:
    struct Entry {
        std::string Key;
        Picture Texture;
    };

    Task<Picture> LoadImageAsync(std::string url, std::string key);
    void EvictIfNeeded();

    std::shared_ptr<Platform::IDownloadService> _downloads;
    /// The least recently used first.
    std::list<Entry> _accessOrder;
    std::unordered_map<std::string, std::list<Entry>::iterator> _memoryCache;
    std::unordered_map<std::string, Task<Picture>> _pendingLoads;
    std::unordered_map<std::string, std::string> _logoUrlsByClient;
    /// Bounds the decoded pictures that wait in memory for their turn.
    AsyncSemaphore _decoding{4};
    /// Making a texture takes part of a frame, so pictures that arrive together get a frame each.
    AsyncSemaphore _uploading;
};

} // namespace ViviruZI::Application
