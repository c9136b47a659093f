#pragma once

#include "Core/Time/Clock.h"

#include <atomic>

namespace ViviruZI::Testing {

/// The program's clock for as long as it lives. It starts at the real date, so that tokens from the local platform
/// are valid, and then moves only when it is told to.
class ManualClock : public IClock {
public:
    ManualClock() : _previous(Clock::Use(this)) {}
    ManualClock(const ManualClock&) = delete;
    ~ManualClock() override { Clock::Use(_previous); }

    TimePoint Now() const override { return TimePoint(1h + _elapsed.load()); }
    std::chrono::system_clock::time_point WallTime() const override { return _start + _elapsed.load(); }

    void Advance(Duration duration) { _elapsed = _elapsed.load() + duration; }

private:
    const std::chrono::system_clock::time_point _start = std::chrono::system_clock::now();
    std::atomic<Duration> _elapsed = Duration::zero();
    const IClock* _previous;
};

} // namespace ViviruZI::Testing
