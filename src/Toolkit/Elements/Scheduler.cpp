#include "Toolkit/Elements/Scheduler.h"

#include "Toolkit/Elements/ScheduledItem.h"
#include "Toolkit/Events/Guarded.h"

#include <algorithm>

namespace ViviruZI::Toolkit {

void ScheduledItem::Cancel()
{
    if (const auto work = _work.lock())
        work->IsOver = true;
}

bool ScheduledItem::IsPending() const
{
    const auto work = _work.lock();
    return work && !work->IsOver;
}

void Scheduler::Resume(const std::shared_ptr<ScheduledWork>& work)
{
    work->Runner = this;
    work->Due = Clock::Now() + work->Remaining;
    _waiting.push_back(work);
}

void Scheduler::Suspend(ScheduledWork& work)
{
    work.Runner = nullptr;
    work.Remaining = std::max(work.Due - Clock::Now(), Duration::zero());
    std::erase_if(_waiting, [&](const auto& waiting) { return waiting.get() == &work; });
}

void Scheduler::Tick()
{
    const auto now = Clock::Now();
    // Freeing an action may destroy elements, which suspend their own work, so it waits until the list is in order.
    std::vector<std::shared_ptr<ScheduledWork>> over;
    std::ranges::copy_if(_waiting, std::back_inserter(over), [](const auto& work) { return work->IsOver; });
    std::erase_if(_waiting, [](const auto& work) { return work->IsOver; });
    over.clear();

    std::vector<std::shared_ptr<ScheduledWork>> due;
    std::ranges::copy_if(_waiting, std::back_inserter(due), [&](const auto& work) { return work->Due <= now; });
    std::ranges::stable_sort(due, {}, [](const auto& work) { return work->Due; });

    for (const auto& work : due) {
        if (work->IsOver || work->Runner != this)
            continue;
        const auto onBeat = work->Due + work->Interval;
        work->Due = onBeat > now ? onBeat : now + work->Interval;
        bool runsAgain = false;
        Guarded([&] { runsAgain = work->Action(); });
        work->IsOver = work->IsOver || !runsAgain;
    }
}

} // namespace ViviruZI::Toolkit
