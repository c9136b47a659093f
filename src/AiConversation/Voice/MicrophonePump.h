#pragma once

#include "Core/Time/Clock.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace ViviruZI::AiConversation {

/// A thread of the microphone's own that calls `poll` every `period`, from its construction until it is dropped. A
/// call that comes late is not made up for: the next keeps the period from then on.
class MicrophonePump {
public:
    MicrophonePump(Duration period, std::function<void()> poll);
    ~MicrophonePump();
    MicrophonePump(const MicrophonePump&) = delete;
    MicrophonePump& operator=(const MicrophonePump&) = delete;

private:
    void Run();

    const Duration _period;
    const std::function<void()> _poll;
    std::mutex _lock;
    std::condition_variable _woken;
    bool _stopping = false; // guarded by _lock
    std::thread _thread;
};

} // namespace ViviruZI::AiConversation
