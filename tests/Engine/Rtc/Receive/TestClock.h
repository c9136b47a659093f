#pragma once

#include <gst/check/gsttestclock.h>

#include <functional>

// Media that runs on a clock which moves only when the test moves it, so that what the elements' timers do follows
// the media's own time and not the load on the machine.
namespace ViviruZI::Engine::Testing {

/// How long a test waits for what the elements' own threads do, against a test that would hang.
constexpr GstClockTime Patience = 20 * GST_SECOND;

/// Releases every wait on the clock that is due by now: a test clock lets none go by itself.
void ReleaseDue(GstTestClock* clock);

/// Moves the clock on to `time`, and releases what falls due by then.
void MoveTo(GstTestClock* clock, GstClockTime time);

/// Waits until what the elements' own threads do makes `done` true, at most `Patience` of real time. Gives whether it
/// came true.
bool WaitUntil(const std::function<bool()>& done);

} // namespace ViviruZI::Engine::Testing
