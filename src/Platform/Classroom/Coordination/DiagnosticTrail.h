#pragma once

#include "Core/Time/Clock.h"

#include <deque>
#include <memory>
#include <string>

namespace ViviruZI::Platform {

/// Gathers short timed notes about a remote session and logs them as one line when something concludes, so that a
/// crash report's limited breadcrumbs hold the whole story.
class DiagnosticTrail {
public:
    static constexpr int MaxDiagEventsPerRun = 3;

    void Diag(std::string_view step);
    /// A concerning outcome is followed by an error line, which is what makes a report of it.
    void FlushDiag(std::string_view outcome, bool concerning);
    void Clear() { _entries.clear(); }

private:
    std::deque<std::string> _entries;
    TimePoint _firstEntry;
    int _diagEventsRaised = 0;
};

} // namespace ViviruZI::Platform
