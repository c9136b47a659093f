#include "BackgroundDownloader/Http/DownloaderHelperHttp.h"

#include "BackgroundDownloader/Http/DownloadHelperElement.h"

#include <algorithm>

namespace ViviruZI::BackgroundDownloader {
namespace {

/// Having all bytes is not being done: the file is still to be synced and renamed.
constexpr float HighestRunningProgress = 0.99f;

} // namespace

DownloaderHelperHttp::DownloaderHelperHttp(std::shared_ptr<HttpTransport> transport) : _transport(std::move(transport))
{
}

TransferId DownloaderHelperHttp::StartDownload(const std::string& url, const std::filesystem::path& destination,
                                               const std::string& temporaryFileTag, const std::string&)
{
    const auto element = std::make_shared<DownloadHelperElement>(destination, temporaryFileTag);
    _elements.emplace(++_lastId, element);
    element->RunAsync(_transport, url).Forget();
    return _lastId;
}

float DownloaderHelperHttp::GetDownloadProgress(TransferId id)
{
    const auto found = _elements.find(id);
    if (found == _elements.end())
        return TransferCode::UnknownId;

    const auto element = found->second;
    if (!element->IsDone() && !element->HasFailed())
        return std::min(element->Progress(), HighestRunningProgress);

    _elements.erase(found);
    return element->IsDone() ? 1.f : TransferCode::Failed;
}

void DownloaderHelperHttp::CancelDownload(TransferId id)
{
    if (const auto node = _elements.extract(id))
        node.mapped()->Cancel();
}

} // namespace ViviruZI::BackgroundDownloader
