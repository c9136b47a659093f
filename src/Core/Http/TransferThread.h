#pragma once

#include "Core/Http/HttpTypes.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace ViviruZI::inline Core {

class Transfer;

/// Drives any number of transfers on one thread, over one pool of connections.
/// Requests to start and to abort are carried out in the order they were made. The thread, and libcurl on it, are
/// started by the first request, so that a transport that sends nothing costs neither.
class TransferThread {
public:
    TransferThread();
    /// Aborts the transfers that are still running.
    ~TransferThread();

    /// `onEnded` is called on the thread, once, when the thread has done with the transfer.
    void Start(std::shared_ptr<Transfer> transfer, std::function<void()> onEnded);
    /// Does nothing to a transfer that has already ended.
    void Abort(std::shared_ptr<Transfer> transfer, std::string reason);

private:
    struct Job {
        std::shared_ptr<Transfer> Work;
        std::function<void()> OnEnded;
    };

    void Enqueue(std::function<void()> command);
    void Wake();
    void Loop();
    void Open();
    /// False when the thread is to stop.
    bool RunCommands();
    /// Until a command comes or the thread is to stop.
    void WaitForCommands();
    void EndFinishedTransfers();
    std::optional<Job> Detach(void* handle);

    std::mutex _mutex;
    std::condition_variable _commandCame;
    std::vector<std::function<void()>> _commands; ///< Guarded by `_mutex`.
    /// Set when the thread is to stop once it has carried out the commands before. Guarded by `_mutex`.
    bool _stopping = false;
    /// Set once by the thread, guarded by `_mutex`; until then `_commandCame` wakes the thread.
    void* _multi = nullptr;

    /// Why libcurl could not be started, which fails every transfer; the thread's own.
    std::optional<HttpError> _failure;
    std::unordered_map<void*, Job> _running; ///< By libcurl handle; the thread's own.
    std::thread _thread;                     ///< Guarded by `_mutex`.
};

} // namespace ViviruZI::inline Core
