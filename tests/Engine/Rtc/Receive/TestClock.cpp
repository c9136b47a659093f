// GStreamer's clock for tests, from its library for them, which the program itself never opens, and the moves that
// tests make of it.

#include "TestClock.h"

#include "Core/LazyLibrary.h"
#include "Engine/Rtc/GstLibraries.h"
#include "Engine/Rtc/RtcTypes.h"

#include <gst/check/gsttestclock.h>

#include <chrono>
#include <thread>

namespace ViviruZI::Engine::Testing {

// A failure that the loader reports surfaces as an `RtcLibraryMissing` exception with its message.
const LazyLibrary GstreamerCheck{"libgstcheck-1.0.so.0", "WebRTC library",
                                 [](const std::string& message) { throw RtcLibraryMissing(message); }};

void ReleaseDue(GstTestClock* clock)
{
    // One call releases at most one wait and gives null once none is due. The id comes with a
    // reference, which is dropped here.
    while (GstClockID released = gst_test_clock_process_next_clock_id(clock))
        gst_clock_id_unref(released);
}

void MoveTo(GstTestClock* clock, GstClockTime time)
{
    // Time goes first, as waits are due only against the new time. GStreamer's test clock must not
    // be set backwards.
    gst_test_clock_set_time(clock, time);
    ReleaseDue(clock);
}

bool WaitUntil(const std::function<bool()>& done)
{
    // Real time, since the test clock stands still meanwhile; `Patience` is in nanoseconds, as
    // `GST_SECOND` is.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::nanoseconds(Patience);
    while (!done() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Asked once more, so that a result that came during the last sleep still counts. `done` may
    // therefore run again after giving true.
    return done();
}

} // namespace ViviruZI::Engine::Testing

using ViviruZI::Engine::Detail::Gstreamer;
using ViviruZI::Engine::Testing::GstreamerCheck;

// The test clock's calls go to the check library, the last two to GStreamer's own.
NUVARO_FORWARD(GstreamerCheck, GstClock*, gst_test_clock_new)
NUVARO_FORWARD(GstreamerCheck, gboolean, gst_test_clock_crank, GstTestClock*)
NUVARO_FORWARD(GstreamerCheck, void, gst_test_clock_set_time, GstTestClock*, GstClockTime)
NUVARO_FORWARD(GstreamerCheck, GstClockID, gst_test_clock_process_next_clock_id, GstTestClock*)
NUVARO_FORWARD(GstreamerCheck, guint, gst_test_clock_peek_id_count, GstTestClock*)
NUVARO_FORWARD(Gstreamer, void, gst_pipeline_use_clock, GstPipeline*, GstClock*)
NUVARO_FORWARD(Gstreamer, void, gst_clock_id_unref, GstClockID)
