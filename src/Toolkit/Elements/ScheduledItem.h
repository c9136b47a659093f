#pragma once

#include <memory>

namespace ViviruZI::Toolkit {

struct ScheduledWork;

/// A handle to work that an element has scheduled. Dropping the handle leaves the work scheduled.
class ScheduledItem {
public:
    ScheduledItem() = default;
    explicit ScheduledItem(std::weak_ptr<ScheduledWork> work) : _work(std::move(work)) {}

    /// Harmless on an empty handle, on finished work and from inside the work itself.
    void Cancel();
    bool IsPending() const;

private:
    std::weak_ptr<ScheduledWork> _work;
};

} // namespace ViviruZI::Toolkit
