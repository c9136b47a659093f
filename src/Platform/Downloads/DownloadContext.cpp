/*
 * Passes a download event to the subscribers and logs a standard exception thrown by a handler, so
 * the code reporting the change carries on.
 */
#include "Platform/Downloads/DownloadContext.h"

#include "Core/Log.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

void DownloadContext::FireEvent(const DownloadQueueEvent& change) const
{
    try {
        StateChanged.Raise(change);
    } catch (const std::exception& error) {
        Log::Error(Logs::Plain, "Exception in OnDownloadStateChanged handler: {}", error.what());
        Log::Exception(Logs::Plain, error);
    }
}

} // namespace ViviruZI::Platform
