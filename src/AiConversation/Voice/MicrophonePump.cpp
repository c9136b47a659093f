#include "AiConversation/Voice/MicrophonePump.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace ViviruZI::AiConversation {

MicrophonePump::MicrophonePump(Duration period, std::function<void()> poll)
    : _period(period), _poll(std::move(poll)), _thread([this] { Run(); })
{
}

MicrophonePump::~MicrophonePump()
{
    {
        std::lock_guard lock(_lock);
        _stopping = true;
    }
    _woken.notify_all();
    _thread.join();
}

void MicrophonePump::Run()
{
    pthread_setname_np(pthread_self(), "microphone");
    // Ahead of the rest of a busy machine, where the system allows it: a voice that waits for a turn on the processor
    // leaves late and unevenly, and the far end's jitter buffer answers unevenness by holding all of it longer.
    // Without the right to, the call does nothing and the thread keeps its place.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -10);
    auto due = std::chrono::steady_clock::now();
    std::unique_lock lock(_lock);
    while (!_stopping) {
        lock.unlock();
        _poll();
        lock.lock();
        due += _period;
        if (const auto now = std::chrono::steady_clock::now(); due < now)
            due = now + _period;
        _woken.wait_until(lock, due, [this] { return _stopping; });
    }
}

} // namespace ViviruZI::AiConversation
