/*
 * Keeps each transfer in a map until it is cancelled, and runs as many at once as the HTTP helper
 * allows. Adding, ending and cancelling a transfer each lead to `StartWaitingTransfers`, which
 * fills the free places. Progress and outcome are written into the map entry, where
 * `GetDownloadProgress` reads them. A coroutine may outlive its entry, so it looks the entry up
 * again by id before it writes.
 */
#include "BackgroundDownloader/Android/SimulatedAndroidDownloader.h"

#include "BackgroundDownloader/Http/DownloaderHelperHttp.h"
#include "Core/Http/HttpTransport.h"
#include "Data/Services/IDownloader.h"

#include <algorithm>
#include <stdexcept>

namespace ViviruZI::BackgroundDownloader {
namespace {

constexpr std::string_view FileScheme = "file://";
constexpr std::int32_t Whole = 100;

} // namespace

SimulatedAndroidDownloader::SimulatedAndroidDownloader()
    : _http(std::make_shared<DownloaderHelperHttp>(std::make_shared<HttpTransport>()))
{
}

std::int64_t SimulatedAndroidDownloader::StartDownload(const std::string& url, const std::string& destination,
                                                       const std::string&, bool)
{
    if (!destination.starts_with(FileScheme) || !destination.ends_with(PartialFileEnding))
        throw std::invalid_argument("Not the address of a partial file: " + destination);

    std::filesystem::path finishedFile = destination.substr(FileScheme.size());
    // Ids count up from 1, so the map's order is the order of arrival.
    _transfers.emplace(++_lastId, Transfer{url, finishedFile.replace_extension()});
    StartWaitingTransfers();
    return _lastId;
}

std::int32_t SimulatedAndroidDownloader::GetDownloadProgress(std::int64_t id)
{
    const auto found = _transfers.find(id);
    return found == _transfers.end() ? TransferCode::UnknownId : found->second.Answer;
}

void SimulatedAndroidDownloader::CancelDownload(std::int64_t id)
{
    // The entry leaves the map before the token fires, so code that runs on cancelling no longer
    // finds it.
    if (auto node = _transfers.extract(id))
        node.mapped().Cancellation.Cancel();
    StartWaitingTransfers();
}

void SimulatedAndroidDownloader::StartWaitingTransfers()
{
    // Ended transfers stay in the map to answer queries, but take no place.
    const auto isRunning = [](const auto& entry) {
        const auto& transfer = entry.second;
        return transfer.IsStarted && transfer.Answer != Whole && transfer.Answer != TransferCode::Failed;
    };
    auto freePlaces = _http->MaxConcurrentDownloads() - std::ranges::count_if(_transfers, isRunning);
    for (auto& [id, transfer] : _transfers) {
        if (!transfer.IsStarted && freePlaces-- > 0) {
            // Set before the coroutine is called, because that may end early, as with an address
            // that does not parse, and come back into this method.
            transfer.IsStarted = true;
            transfer.Answer = 0;
            RunAsync(id, transfer.Cancellation.Token()).Forget();
        }
    }
}

Task<> SimulatedAndroidDownloader::RunAsync(std::int64_t id, CancellationToken token)
{
    // Copied, as cancelling may erase the entry during the transfer.
    const auto url = Url::Parse(_transfers.at(id).Url);
    const auto destination = _transfers.at(id).Destination;
    const auto report = [this, id](const TransferReport& news) {
        if (const auto found = _transfers.find(id); found != _transfers.end())
            found->second.Answer = static_cast<std::int32_t>(news.Fraction * Whole);
    };
    // The class is told nothing of redirects: like the system's download manager it follows them, and the transport
    // never from HTTPS to HTTP.
    const bool isWhole =
        url && co_await _http->TransferAsync({.Url = *url, .DestinationPath = destination, .FollowRedirects = true},
                                             report, token);

    // A cancelled transfer is forgotten already.
    if (const auto found = _transfers.find(id); found != _transfers.end()) {
        found->second.Answer = isWhole ? Whole : TransferCode::Failed;
        StartWaitingTransfers();
    }
}

} // namespace ViviruZI::BackgroundDownloader
