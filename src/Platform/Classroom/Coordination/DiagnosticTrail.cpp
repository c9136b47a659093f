/*
 * Collects timed steps in a bounded queue and writes them out as a single warning when an outcome
 * is known. Each flush empties the queue, and a concerning one also logs an error until the cap is
 * reached.
 */
#include "Platform/Classroom/Coordination/DiagnosticTrail.h"

#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {
namespace {

constexpr std::size_t MaxEntries = 80;
constexpr std::size_t KeptAtEachEnd = 1500;

std::string WithoutMiddle(const std::string& trail)
{
    // Counts code points, not bytes, so a cut never splits a UTF-8 character. A trail of 3500
    // keeps its first and last 1500 and reports 500 trimmed, while one of 3000 stays whole.
    const std::u32string characters = ToCodePoints(trail);
    if (characters.size() <= 2 * KeptAtEachEnd)
        return trail;
    return fmt::format("{} …[TRIMMED {} chars]… {}", ToUtf8(characters.substr(0, KeptAtEachEnd)),
                       characters.size() - 2 * KeptAtEachEnd,
                       ToUtf8(characters.substr(characters.size() - KeptAtEachEnd)));
}

} // namespace

void DiagnosticTrail::Diag(std::string_view step)
{
    if (_entries.empty())
        _firstEntry = Clock::Now();
    // The oldest entry makes room for the new one. _firstEntry is not moved, so the offsets still
    // count from the first step of the trail, even after that step was dropped.
    if (_entries.size() >= MaxEntries)
        _entries.pop_front();
    _entries.push_back(fmt::format("+{}ms {}", (Clock::Now() - _firstEntry) / 1ms, step));
}

void DiagnosticTrail::FlushDiag(std::string_view outcome, bool concerning)
{
    if (_entries.empty())
        return;
    Log::Warning(Logs::RemoteWakeDiag, "{} -- {}", outcome,
                 WithoutMiddle(Join({_entries.begin(), _entries.end()}, " | ")));
    Clear();

    // The cap holds back only the error line, as the trail itself has been logged by now. Clear
    // does not reset the counter.
    if (!concerning || _diagEventsRaised >= MaxDiagEventsPerRun)
        return;
    Log::Error(Logs::RemoteWakeDiag,
               "wake sequence recorded — read the [RemoteWakeDiag] breadcrumb above for the trail");
    if (++_diagEventsRaised == MaxDiagEventsPerRun)
        Log::Warning(Logs::RemoteWakeDiag,
                     "reporting cap reached for this run — further trails are recorded as breadcrumbs only");
}

} // namespace ViviruZI::Platform
