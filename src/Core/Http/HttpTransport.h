#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Core/Http/HttpTypes.h"

#include <cstdint>
#include <memory>

namespace ViviruZI::inline Core {

class Transfer;
class TransferThread;

/// HTTP and HTTPS for the main thread. Transfers run side by side on one thread of the transport's own, which reuses
/// connections and verifies certificates. It follows no redirect, but for a download that asks for it, and then never
/// one from HTTPS to HTTP, nor with its credentials to another host. Downloads write to the disk on that thread, so
/// they are best given a transport of their own.
///
/// Both operations fail with `HttpError`, and with `OperationCanceled` when the token fires. Own it by `shared_ptr`.
class HttpTransport : public std::enable_shared_from_this<HttpTransport> {
public:
    HttpTransport();
    ~HttpTransport();

    Task<HttpReply> Send(HttpRequest request, CancellationToken token = {});

    /// Completes with the file's size once the whole body of a 2xx answer is in the file and on the storage device.
    /// After a failure or a cancellation the file is closed and removed, before any later download can open it. A
    /// token that fires after the last byte has arrived comes too late.
    Task<std::int64_t> Download(HttpDownload download, CancellationToken token = {});

private:
    Task<void> Run(std::shared_ptr<Transfer> transfer, CancellationToken token);

    std::unique_ptr<TransferThread> _thread;
};

} // namespace ViviruZI::inline Core
