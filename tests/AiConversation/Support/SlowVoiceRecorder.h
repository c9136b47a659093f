#pragma once

#include "Engine/Device/Simulated/SimulatedVoiceRecorder.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace ViviruZI::Testing {

/// A platform recorder that takes as long to open as a test wants: until it is let go. Opened on the thread that made
/// it, as a test's main thread, it opens at once and says so, so that a test of a microphone that opens in the frame
/// fails rather than waits for ever.
class SlowVoiceRecorder : public Engine::SimulatedVoiceRecorder {
public:
    bool Open(int sampleRate, int bufferBytes) override;

    /// Whether `Open` has been called.
    bool IsOpening() const;
    bool OpenedOnTheMainThread() const;
    void LetGo();

private:
    const std::thread::id _mainThread = std::this_thread::get_id();
    mutable std::mutex _lock;
    std::condition_variable _changed;
    bool _opening = false;               // guarded by _lock
    bool _openedOnTheMainThread = false; // guarded by _lock
    bool _letGo = false;                 // guarded by _lock
};

} // namespace ViviruZI::Testing
