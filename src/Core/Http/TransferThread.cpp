/*
 * Runs libcurl transfers on one thread of its own. Start and Abort only queue a command and wake
 * the thread; Loop then runs the queue, lets libcurl move data, ends what has finished and sleeps
 * until a socket, a wake-up or the poll interval rouses it. The table of running transfers is
 * touched by the thread alone and needs no lock, while the queue, the stop flag and the setting of
 * _multi are guarded by _mutex.
 */
#include "Core/Http/TransferThread.h"

#include "Core/Http/Transfer.h"

#include <curl/curl.h>

#include <chrono>
#include <utility>

namespace ViviruZI::inline Core {
namespace {

/// Running transfers are looked at this often even when their sockets are silent, to notice a stall.
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds BusyPoll = 100ms;
constexpr std::chrono::milliseconds IdlePoll = 1min;

/// libcurl is started once, before any other of its calls but those that parse addresses.
CURLM* CreateMulti()
{
    static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLM* multi = started == CURLE_OK ? curl_multi_init() : nullptr;
    if (!multi) {
        throw HttpError(HttpFailure::NoAnswer, "The HTTP library could not be started");
    }
    return multi;
}

} // namespace

TransferThread::TransferThread() = default;

TransferThread::~TransferThread()
{
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    Wake();
    if (_thread.joinable())
        _thread.join();
    // Only after the join, since the thread uses the multi handle until it ends.
    if (_multi)
        curl_multi_cleanup(_multi);
}

void TransferThread::Start(std::shared_ptr<Transfer> transfer, std::function<void()> onEnded)
{
    Enqueue([this, transfer = std::move(transfer), onEnded = std::move(onEnded)] {
        if (_failure) {
            transfer->Abandon(*_failure);
            onEnded();
        } else if (transfer->Begin() && curl_multi_add_handle(_multi, transfer->Handle()) == CURLM_OK) {
            // The job shares ownership of the transfer, whose address libcurl's callbacks hold.
            _running.emplace(transfer->Handle(), Job{transfer, onEnded});
        } else {
            transfer->Abandon("The transfer could not be started");
            onEnded();
        }
    });
}

void TransferThread::Abort(std::shared_ptr<Transfer> transfer, std::string reason)
{
    Enqueue([this, transfer = std::move(transfer), reason = std::move(reason)] {
        // Empty when the transfer has ended or never ran, so OnEnded is not called a second time.
        if (const auto job = Detach(transfer->Handle())) {
            transfer->Abandon(reason);
            job->OnEnded();
        }
    });
}

void TransferThread::Enqueue(std::function<void()> command)
{
    {
        const std::lock_guard lock(_mutex);
        _commands.push_back(std::move(command));
        if (!_thread.joinable())
            _thread = std::thread([this] { Loop(); });
    }
    Wake();
}

void TransferThread::Wake()
{
    std::unique_lock lock(_mutex);
    void* const multi = _multi;
    lock.unlock();
    // While _multi is null the thread is either still in Open, after which it runs the queue
    // before it sleeps, or it waits on the condition for good because libcurl failed to start.
    if (multi)
        curl_multi_wakeup(multi);
    else
        _commandCame.notify_one();
}

void TransferThread::Loop()
{
    Open();
    while (RunCommands()) {
        if (!_multi) {
            WaitForCommands();
            continue;
        }
        int stillRunning = 0;
        curl_multi_perform(_multi, &stillRunning);
        EndFinishedTransfers();
        curl_multi_poll(_multi, nullptr, 0, static_cast<int>((_running.empty() ? IdlePoll : BusyPoll).count()),
                        nullptr);
    }
    while (!_running.empty()) {
        Detach(_running.begin()->first)->Work->Abandon("The transport was shut down");
    }
}

void TransferThread::Open()
{
    try {
        CURLM* multi = CreateMulti();
        // Taken only now, so that callers can queue commands while libcurl starts.
        const std::lock_guard lock(_mutex);
        _multi = multi;
    } catch (const HttpError& error) {
        _failure = error;
    }
}

bool TransferThread::RunCommands()
{
    std::unique_lock lock(_mutex);
    const auto commands = std::exchange(_commands, {});
    const bool stopping = _stopping;
    lock.unlock();
    for (const auto& command : commands) {
        // Run without the lock, so that a command or an OnEnded may queue another; that one waits
        // for the next round.
        command();
    }
    return !stopping;
}

void TransferThread::WaitForCommands()
{
    std::unique_lock lock(_mutex);
    _commandCame.wait(lock, [this] { return !_commands.empty() || _stopping; });
}

void TransferThread::EndFinishedTransfers()
{
    int remaining = 0;
    while (const CURLMsg* message = curl_multi_info_read(_multi, &remaining)) {
        // Read before Detach, since removing the handle from libcurl invalidates the message.
        const CURLcode result = message->data.result;
        if (const auto job = Detach(message->easy_handle)) {
            job->Work->End(result);
            job->OnEnded();
        }
    }
}

std::optional<TransferThread::Job> TransferThread::Detach(void* handle)
{
    auto entry = _running.extract(handle);
    if (!entry) {
        return std::nullopt;
    }
    // Has to happen before the transfer, which owns the handle, can be destroyed.
    curl_multi_remove_handle(_multi, handle);
    return std::move(entry.mapped());
}

} // namespace ViviruZI::inline Core
