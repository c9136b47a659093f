/*
 * Plays the described chain in a pipeline of its own and blocks the caller until the stream ends,
 * gathering each buffer.
 */
#include "MadePackets.h"

#include "Engine/Rtc/GstSupport.h"

#include <gst/app/gstappsink.h>

namespace ViviruZI::Engine::Testing {

std::vector<GstBuffer*> MadePackets(const std::string& description)
{
    Detail::EnsureGstreamer();
    auto* pipeline = gst_pipeline_new(nullptr);
    auto* chain = Detail::MakeChain(description);
    gst_bin_add(GST_BIN(pipeline), chain);
    auto* sink = gst_bin_get_by_name(GST_BIN(chain), "sink");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    std::vector<GstBuffer*> packets;
    // Null comes at the end of the stream, so the chain's source must be finite.
    while (auto* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink))) {
        // The sample's own reference goes with it; this one keeps the buffer.
        packets.push_back(gst_buffer_ref(gst_sample_get_buffer(sample)));
        gst_sample_unref(sample);
    }
    gst_object_unref(sink);
    // An element must reach NULL before its last reference goes.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return packets;
}

} // namespace ViviruZI::Engine::Testing
