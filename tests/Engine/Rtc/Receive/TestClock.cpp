// GStreamer's clock for tests, from its library for them, which the program itself never opens.

#include "Core/LazyLibrary.h"
#include "Engine/Rtc/GstLibraries.h"
#include "Engine/Rtc/RtcTypes.h"

#include <gst/check/gsttestclock.h>

namespace ViviruZI::Engine::Testing {

const LazyLibrary GstreamerCheck{"libgstcheck-1.0.so.0", "WebRTC library",
                                 [](const std::string& message) { throw RtcLibraryMissing(message); }};

} // namespace ViviruZI::Engine::Testing

using ViviruZI::Engine::Detail::Gstreamer;
using ViviruZI::Engine::Testing::GstreamerCheck;

NUVARO_FORWARD(GstreamerCheck, GstClock*, gst_test_clock_new)
NUVARO_FORWARD(GstreamerCheck, gboolean, gst_test_clock_crank, GstTestClock*)
NUVARO_FORWARD(GstreamerCheck, void, gst_test_clock_set_time, GstTestClock*, GstClockTime)
NUVARO_FORWARD(GstreamerCheck, GstClockID, gst_test_clock_process_next_clock_id, GstTestClock*)
NUVARO_FORWARD(GstreamerCheck, guint, gst_test_clock_peek_id_count, GstTestClock*)
NUVARO_FORWARD(Gstreamer, void, gst_pipeline_use_clock, GstPipeline*, GstClock*)
NUVARO_FORWARD(Gstreamer, void, gst_clock_id_unref, GstClockID)
