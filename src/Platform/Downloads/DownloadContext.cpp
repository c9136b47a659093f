#include "Platform/Downloads/DownloadContext.h"

#include "Core/Log.h"

namespace ViviruZI::Platform {

void DownloadContext::FireEvent(const DownloadQueueEvent& change) const
{
    try {
        StateChanged.Raise(change);
    } catch (const std::exception& error) {
        Log::Error("Exception in OnDownloadStateChanged handler: {}", error.what());
        Log::Exception(error);
    }
}

} // namespace ViviruZI::Platform
