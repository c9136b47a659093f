#pragma once

#include "Platform/Downloads/DownloadContext.h"
#include "Platform/Downloads/DownloadQueueItem.h"

namespace ViviruZI::Platform {

/// Watches a running download until the token fires, and interrupts it when the device stays offline for too long or
/// when the download does not pick up again after the connection has returned.
Task<> MonitorOfflineAsync(std::shared_ptr<const DownloadContext> context, std::shared_ptr<DownloadQueueItem> item,
                           CancellationToken token);

} // namespace ViviruZI::Platform
