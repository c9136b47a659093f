#include "BackgroundDownloader/Android/SimulatedAndroidDownloader.h"

#include "Core/Http/HttpTransport.h"
#include "Data/Services/IDownloader.h"

#include <stdexcept>

namespace ViviruZI::BackgroundDownloader {
namespace {

constexpr std::string_view FileScheme = "file://";

}

SimulatedAndroidDownloader::SimulatedAndroidDownloader() : _http(std::make_shared<HttpTransport>()) {}

std::int64_t SimulatedAndroidDownloader::StartDownload(const std::string& url, const std::string& destination,
                                                       const std::string&, bool)
{
    if (!destination.starts_with(FileScheme) || !destination.ends_with(PartialFileEnding))
        throw std::invalid_argument("Not the address of a partial file: " + destination);

    std::filesystem::path finishedFile = destination.substr(FileScheme.size());
    _transfers.emplace(++_lastId, Transfer{url, finishedFile.replace_extension()});
    StartWaitingTransfers();
    return _lastId;
}

std::int32_t SimulatedAndroidDownloader::GetDownloadProgress(std::int64_t id)
{
    const auto found = _transfers.find(id);
    if (found == _transfers.end())
        return TransferCode::UnknownId;

    auto& transfer = found->second;
    if (transfer.Running == NoTransfer)
        return transfer.Outcome.value_or(TransferCode::NoProgressYet);

    const float answer = _http.GetDownloadProgress(transfer.Running);
    if (answer >= 0 && answer < 1)
        return static_cast<std::int32_t>(answer * 100);

    transfer.Running = NoTransfer;
    transfer.Outcome = answer > 0 ? 100 : TransferCode::Failed;
    StartWaitingTransfers();
    return *transfer.Outcome;
}

void SimulatedAndroidDownloader::CancelDownload(std::int64_t id)
{
    if (const auto node = _transfers.extract(id))
        _http.CancelDownload(node.mapped().Running);
    StartWaitingTransfers();
}

void SimulatedAndroidDownloader::StartWaitingTransfers()
{
    int freePlaces = _http.MaxConcurrentDownloads();
    for (auto& [id, transfer] : _transfers) {
        if (!transfer.Outcome && freePlaces-- > 0 && transfer.Running == NoTransfer)
            transfer.Running = _http.StartDownload(transfer.Url, transfer.Destination, PartialFileEnding, "");
    }
}

} // namespace ViviruZI::BackgroundDownloader
