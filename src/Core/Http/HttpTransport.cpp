/*
 * Runs each request as a Transfer on the shared TransferThread and lets a coroutine wait for its
 * end. Run is the common path: it refuses when cancelled or offline, starts the transfer, and
 * resumes through a post to the main loop. Send then takes the reply from memory, while Download
 * commits the file on a worker.
 */
#include "Core/Http/HttpTransport.h"

#include "Core/Async/MainLoop.h"
#include "Core/Async/WorkerPool.h"
#include "Core/Http/FileTransfer.h"
#include "Core/Http/MemoryTransfer.h"
#include "Core/Http/NetworkSwitch.h"
#include "Core/Http/TransferThread.h"

namespace ViviruZI::inline Core {
namespace {

constexpr const char* OfflineReason = "The network is switched off";

}

HttpTransport::HttpTransport() : _thread(std::make_unique<TransferThread>()) {}

HttpTransport::~HttpTransport() = default;

Task<HttpReply> HttpTransport::Send(HttpRequest request, CancellationToken token)
{
    const auto transfer = std::make_shared<MemoryTransfer>(std::move(request));
    co_await Run(transfer, token);
    token.ThrowIfCancellationRequested();
    co_return transfer->TakeReply();
}

Task<std::int64_t> HttpTransport::Download(HttpDownload download, CancellationToken token)
{
    const auto transfer = std::make_shared<FileTransfer>(download);
    co_await Run(transfer, token);
    // Commit waits for the disk, so it leaves the main thread, and the lambda keeps the transfer
    // alive meanwhile.
    co_return co_await RunOnWorker([transfer] { return transfer->Commit(); });
}

Task<void> HttpTransport::Run(std::shared_ptr<Transfer> transfer, CancellationToken token)
{
    token.ThrowIfCancellationRequested();
    if (NetworkSwitch::IsOffline())
        throw HttpError(HttpFailure::NoNetwork, OfflineReason);

    // The other thread holds this weakly, so that it is never the one to destroy it.
    const auto ended = std::make_shared<TaskCompletionSource<>>();
    _thread->Start(transfer, [poster = MainLoop::Current().GetPoster(), weak = std::weak_ptr(ended)] {
        poster.Post([weak] {
            if (const auto source = weak.lock())
                source->TrySetResult();
        });
    });
    // Both handlers refer to locals of this coroutine, whose frame holds them until the wait is
    // over.
    const auto cancellation = token.Register([&] { _thread->Abort(transfer, "The request was aborted"); });
    const auto outage = NetworkSwitch::Changed().Subscribe([&](bool) { _thread->Abort(transfer, OfflineReason); });
    co_await ended->GetTask();

    if (transfer->Error()) {
        // An abort by the token also shows up as an error, so a fired token is told as a
        // cancellation first.
        token.ThrowIfCancellationRequested();
        throw *transfer->Error();
    }
}

} // namespace ViviruZI::inline Core
