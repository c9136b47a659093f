#pragma once

#include "Core/Time/Clock.h"

#include <functional>
#include <memory>
#include <vector>

namespace ViviruZI::Toolkit {

class Scheduler;

/// One scheduled action. Its element owns it, and lends it to the scheduler of the panel that it is attached to.
struct ScheduledWork {
    /// Returns whether it wants to run again.
    std::function<bool()> Action;
    Duration Interval{};
    /// Counts while there is no scheduler, `Due` while there is one.
    Duration Remaining{};
    TimePoint Due{};
    Scheduler* Runner = nullptr;
    bool IsOver = false;
};

/// Runs the scheduled work of one panel's elements.
class Scheduler {
public:
    void Resume(const std::shared_ptr<ScheduledWork>& work);
    void Suspend(ScheduledWork& work);

    /// Runs what is due, each item at most once and the longest overdue first. What it schedules waits for the next
    /// call.
    void Tick();

private:
    std::vector<std::shared_ptr<ScheduledWork>> _waiting;
};

} // namespace ViviruZI::Toolkit
