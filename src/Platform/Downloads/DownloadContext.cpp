#include "Platform/Downloads/DownloadContext.h"

namespace ViviruZI::Platform {

void DownloadContext::FireEvent(const DownloadQueueEvent& change) const
{
    try {
        StateChanged.Raise(change);
    } catch (const std::exception& error) {
        Logger->LogError("Exception in OnDownloadStateChanged handler: {}", error.what());
        Logger->LogException(error);
    }
}

} // namespace ViviruZI::Platform
