/*
 * Gives the local path of a catalogue picture and downloads it first if it is not stored yet. The
 * hash is the key throughout: for the stored file, for the table of running downloads and for the
 * log. A request passes from the store to the running downloads and then to a transfer of its own,
 * which waits for its turn at a semaphore. Errors in the transfer come back as a failed
 * `PathResult`.
 */
#include "Platform/Downloads/CatalogueImageCache.h"

#include "Core/Http/Url.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Platform/Internal/StorageService.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

using PathResult = CatalogueImageCache::PathResult;

CatalogueImageCache::CatalogueImageCache(std::shared_ptr<IHttpClient> httpClient,
                                         std::shared_ptr<StorageService> storage, std::string apiUrl)
    : _httpClient(std::move(httpClient)), _storage(std::move(storage)), _apiUrl(std::move(apiUrl))
{
}

Task<PathResult> CatalogueImageCache::GetAsync(std::string url, std::string hash, CancellationToken token)
{
    if (url.empty())
        co_return PathResult::Failure("URL cannot be null or empty");
    if (hash.empty())
        co_return PathResult::Failure("Hash cannot be null or empty");

    // The url plays no part in the lookup, so the same hash under two urls is one picture.
    if (_storage->CachedImageExists(hash)) {
        Log::Debug(Logs::Plain, "Image already cached: {}", hash);
        co_return PathResult::Success(_storage->GetImagePath(hash));
    }
    if (const auto running = _imageDownloadsInProgress.find(hash); running != _imageDownloadsInProgress.end()) {
        Log::Debug(Logs::Plain, "Image download already in progress, awaiting existing task: {}", hash);
        // Joins the transfer that another caller began and shares its outcome, a failure included.
        co_return co_await running->second;
    }

    // The name matters: `turn` lives until this method returns, while an unnamed result would be
    // gone at the end of the line, before the transfer.
    const auto turn = co_await _imageSemaphore.AcquireAsync(token);
    const auto transfer = DownloadImageInternalAsync(url, hash, token);
    _imageDownloadsInProgress[hash] = transfer;
    const auto result = co_await transfer;
    // Taken out whatever the result, so a later request after a failure starts a fresh transfer.
    // `DownloadImageInternalAsync` turns exceptions into results, which is why this line is
    // reached after a failed one.
    _imageDownloadsInProgress.erase(hash);
    co_return result;
}

Task<PathResult> CatalogueImageCache::DownloadImageInternalAsync(std::string url, std::string hash,
                                                                 CancellationToken token)
{
    try {
        // Inside the `try`, so an unusable API address becomes a failed result like a network
        // error.
        url = Absolute(url);
        Log::Debug(Logs::Plain, "Downloading image: {}", hash);
        auto response = co_await _httpClient->DownloadBinaryAsync(url, {}, token);
        if (response.IsSuccess)
            co_return co_await StoreAsync(hash, std::move(response.Data), token);

        const auto failure = "Failed to download image: " + response.ErrorMessage;
        Log::Error(Logs::Plain, "{}", failure);
        co_return PathResult::Failure(failure);
    } catch (const OperationCanceled&) {
        // Handlers are tried in order, so cancellation has to be caught ahead of the general case
        // to get its own message.
        Log::Warning(Logs::Plain, "Image download canceled: {}", hash);
        co_return PathResult::Failure("Image download canceled");
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "Failed to download image: {} - {}", hash, error.what());
        co_return PathResult::Failure(fmt::format("Failed to download image: {}", error.what()));
    }
}

Task<PathResult> CatalogueImageCache::StoreAsync(std::string hash, std::vector<std::uint8_t> data,
                                                 CancellationToken token)
{
    // Looks again, because the file may have been stored while this transfer was under way; the
    // new bytes are then dropped.
    if (_storage->CachedImageExists(hash)) {
        Log::Debug(Logs::Plain, "Image already saved by another task: {}", hash);
    } else {
        co_await _storage->SaveCachedImageAsync(hash, std::move(data), token);
        // The store drops a write that fails without telling.
        if (!_storage->CachedImageExists(hash))
            throw std::runtime_error("The picture could not be stored");
        Log::Info(Logs::Plain, "Downloaded image: {}", hash);
    }
    co_return PathResult::Success(_storage->GetImagePath(hash));
}

// Leaves a url that starts with "http", in upper or lower case, as it is. Others are appended to
// the origin of the API address, whose own path is not used. Nothing is put between the two, so a
// relative url has to bring its leading slash, as in "/img/a.png".
std::string CatalogueImageCache::Absolute(const std::string& url) const
{
    if (StartsWithIgnoreCase(url, "http"))
        return url;

    const auto api = Url::Parse(_apiUrl);
    if (!api)
        throw std::invalid_argument("The API address is not a valid http or https address");
    Log::Debug(Logs::Plain, "Converted relative URL to absolute: {} -> {}", url, api->Origin + url);
    return api->Origin + url;
}

} // namespace ViviruZI::Platform
