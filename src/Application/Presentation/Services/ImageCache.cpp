/*
 * Serves pictures by URL from memory, then from the download service's files, then from the
 * network. _memoryCache finds entries by key, and _accessOrder keeps them from least to most
 * recently used; the map holds iterators into the list, so the two must change together. Requests
 * for a picture that is still loading share one task. Failures come back as null.
 */
#include "Application/Presentation/Services/ImageCache.h"

#include "Application/LogCategories.h"
#include "Core/Async/Waits.h"
#include "Core/Async/WorkerPool.h"
#include "Core/Crypto/Hashes.h"
#include "Core/Log.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Graphics/Image.h"
#include "Platform/Services/IDownloadService.h"

namespace ViviruZI::Application {

ImageCache::ImageCache(std::shared_ptr<Platform::IDownloadService> downloads) : _downloads(std::move(downloads)) {}

Task<ImageCache::Picture> ImageCache::GetAsync(std::string url)
{
    if (url.empty())
        co_return nullptr;
    const auto key = ComputeHash(url);
    if (const auto hit = _memoryCache.find(key); hit != _memoryCache.end()) {
        // Moves the entry to the recent end. Splicing keeps its iterator valid, so the map needs
        // no update.
        _accessOrder.splice(_accessOrder.end(), _accessOrder, hit->second);
        co_return hit->second->Texture;
    }
    if (const auto pending = _pendingLoads.find(key); pending != _pendingLoads.end())
        co_return co_await pending->second;

    // Registered before the wait, so a request that arrives meanwhile joins this load instead of
    // starting its own.
    const auto load = _pendingLoads[key] = LoadImageAsync(url, key);
    auto picture = co_await load;
    _pendingLoads.erase(key);
    co_return picture;
}

Task<ImageCache::Picture> ImageCache::GetClientLogoAsync(const std::string& clientId)
{
    const auto found = _logoUrlsByClient.find(clientId);
    // An unknown client gives an empty URL, and so a null picture. This is no coroutine: the
    // lookup is done before it returns, so clientId need not outlive the call.
    return GetAsync(found == _logoUrlsByClient.end() ? "" : found->second);
}

void ImageCache::UpdateClients(const std::vector<ClientData>& clients)
{
    _logoUrlsByClient.clear();
    for (const auto& client : clients) {
        if (!client.Id.empty())
            _logoUrlsByClient[client.Id] = client.LogoMobileUrl;
    }
}

void ImageCache::ClearMemoryCache()
{
    // Drops only the cache's own references; a picture still on screen lives on through its
    // holder's.
    _memoryCache.clear();
    _accessOrder.clear();
}

std::string ImageCache::ComputeHash(std::string_view url)
{
    // Sixteen hex digits are 64 bits of the hash. The same key names the cached file, so a change
    // here makes the existing files unfindable.
    return Sha256Hex(url).substr(0, 16);
}

Task<ImageCache::Picture> ImageCache::LoadImageAsync(std::string url, std::string key)
{
    try {
        auto file = _downloads->GetImagePath(key);
        if (!_downloads->IsImageCached(key)) {
            const auto downloaded = co_await _downloads->DownloadCachedImageAsync(url, key);
            if (!downloaded.IsSuccess)
                co_return nullptr;
            file = downloaded.Value;
        }
        // Held until the try block ends, so a decoded image that waits for its upload still takes
        // up a place.
        const auto place = co_await _decoding.AcquireAsync();
        const auto image = co_await RunOnWorker([file] { return Engine::Image::Load(file); });
        if (!image)
            co_return nullptr;

        // The turn is held over the frame wait, so a load queued behind it uploads in a later
        // frame.
        const auto turn = co_await _uploading.AcquireAsync();
        co_await NextFrame();
        // The negative bias picks sharper mip levels than the default.
        const auto picture = Engine::Texture::FromImage(
            *image,
            {.MipMaps = true, .Filter = Engine::TextureFilter::Trilinear, .Anisotropy = 8, .MipMapBias = -0.5f});
        _memoryCache[key] = _accessOrder.insert(_accessOrder.end(), {key, picture});
        EvictIfNeeded();
        co_return picture;
    } catch (const OperationCanceled&) {
    } catch (const std::exception& error) {
        Log::Warning(Logs::ImageCache, "Failed to load image from {}: {}", url, error.what());
    }
    // Nothing was stored, so the next request for this URL tries again.
    co_return nullptr;
}

void ImageCache::EvictIfNeeded()
{
    // Goes from the least recently used entry until the size fits. One over the limit, with the
    // oldest in use and the second free, only the second goes. With all in use, the cache stays
    // over its limit.
    for (auto entry = _accessOrder.begin(); entry != _accessOrder.end() && _memoryCache.size() > MaxCacheSize;) {
        // The list holds one reference itself, so more than one means somebody still uses the
        // picture. That also spares the one just loaded, which LoadImageAsync still holds.
        if (entry->Texture.use_count() > 1) {
            ++entry;
        } else {
            _memoryCache.erase(entry->Key);
            entry = _accessOrder.erase(entry);
        }
    }
}

} // namespace ViviruZI::Application
