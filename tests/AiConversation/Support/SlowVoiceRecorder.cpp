/*
 * Open parks a worker thread on a condition variable until LetGo, then runs the simulated open
 * with the lock already released, so the queries stay answerable meanwhile.
 */
#include "AiConversation/Support/SlowVoiceRecorder.h"

namespace ViviruZI::Testing {

bool SlowVoiceRecorder::Open(int sampleRate, int bufferBytes)
{
    {
        std::unique_lock lock(_lock);
        _opening = true;
        _openedOnTheMainThread = std::this_thread::get_id() == _mainThread;
        // The predicate makes a LetGo that came before Open count: the wait then ends at once.
        if (!_openedOnTheMainThread)
            _changed.wait(lock, [this] { return _letGo; });
    }
    return SimulatedVoiceRecorder::Open(sampleRate, bufferBytes);
}

bool SlowVoiceRecorder::IsOpening() const
{
    std::lock_guard lock(_lock);
    return _opening;
}

bool SlowVoiceRecorder::OpenedOnTheMainThread() const
{
    std::lock_guard lock(_lock);
    return _openedOnTheMainThread;
}

void SlowVoiceRecorder::LetGo()
{
    {
        std::lock_guard lock(_lock);
        _letGo = true;
    }
    _changed.notify_all();
}

} // namespace ViviruZI::Testing
