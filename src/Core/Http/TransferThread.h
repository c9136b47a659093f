#pragma once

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
/// Requests to start and to abort are carried out in the order they were made.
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
    void Loop();
    void RunCommands();
    void EndFinishedTransfers();
    std::optional<Job> Detach(void* handle);

    std::unique_ptr<void, void (*)(void*)> _multi;

    std::mutex _mutex;
    std::vector<std::function<void()>> _commands; ///< Guarded by `_mutex`.

    std::unordered_map<void*, Job> _running; ///< By libcurl handle; the thread's own.
    bool _stopping = false;                  ///< The thread's own.
    std::thread _thread;
};

} // namespace ViviruZI::inline Core
