#include "Engine/Rtc/GstSupport.h"
#include "Engine/Rtc/MediaSteering.h"
#include "MadePackets.h"

#include <gst/app/gstappsrc.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace ViviruZI::Engine {
namespace {

using namespace Detail;

/// The packets of a second of moving pictures, with a key frame only at the start.
std::vector<GstBuffer*> PicturePackets()
{
    return Testing::MadePackets("videotestsrc num-buffers=25 pattern=ball ! video/x-raw,width=160,height=120,"
                                "framerate=25/1 ! vp8enc deadline=1 keyframe-max-dist=1000 ! rtpvp8pay mtu=300 ! "
                                "appsink name=sink sync=false");
}

/// The receiving end of a call's pictures, as the connection tunes it, with the key-frame requests that leave it.
class Receiver {
public:
    GstElement* Pipeline = gst_pipeline_new(nullptr);
    GstElement* Chain = MakeChain("appsrc name=source is-live=true do-timestamp=true format=time "
                                  "caps=application/x-rtp,media=video,encoding-name=VP8,clock-rate=90000,payload=96 ! "
                                  "rtpjitterbuffer name=buffer ! rtpvp8depay name=depay ! vp8dec name=decoder ! "
                                  "fakesink sync=false");
    GstElement* Source = gst_bin_get_by_name(GST_BIN(Chain), "source");
    std::atomic<int> KeyFrameRequests = 0;

    Receiver()
    {
        for (const char* name : {"buffer", "depay", "decoder"}) {
            auto* element = gst_bin_get_by_name(GST_BIN(Chain), name);
            if (std::string_view(name) == "buffer")
                SteerJitterBuffer(element);
            else
                TuneDecodingElement(element);
            gst_object_unref(element);
        }
        auto* pad = gst_element_get_static_pad(Source, "src");
        gst_pad_add_probe(
            pad, GST_PAD_PROBE_TYPE_EVENT_UPSTREAM,
            [](GstPad*, GstPadProbeInfo* info, gpointer data) {
                if (gst_event_has_name(GST_PAD_PROBE_INFO_EVENT(info), "GstForceKeyUnit"))
                    ++static_cast<Receiver*>(data)->KeyFrameRequests;
                return GST_PAD_PROBE_OK;
            },
            this, nullptr);
        gst_object_unref(pad);
        gst_bin_add(GST_BIN(Pipeline), Chain);
        gst_element_set_state(Pipeline, GST_STATE_PLAYING);
    }

    ~Receiver()
    {
        gst_element_set_state(Pipeline, GST_STATE_NULL);
        gst_object_unref(Source);
        gst_object_unref(Pipeline);
    }

    /// At the pace at which the pictures were taken.
    void Receive(GstBuffer* packet)
    {
        std::this_thread::sleep_until(_start + std::chrono::nanoseconds(GST_BUFFER_PTS(packet)));
        gst_app_src_push_buffer(GST_APP_SRC(Source), gst_buffer_copy(packet));
    }

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

// The far end sends key frames only when asked. A frame lost whole leaves nothing broken for the decoder to notice,
// but every frame after it refers to what is missing: the face is a mosaic until the next key frame.
TEST(PictureRepairTests, AFrameLostOnTheWayAsksTheFarEndForAKeyFrameAtOnce)
{
    EnsureGstreamer();
    auto packets = PicturePackets();
    ASSERT_GT(packets.size(), 40u);
    const auto lostFrame = GST_BUFFER_PTS(packets[packets.size() / 3]);
    Receiver receiver;
    int before = -1;
    for (auto* packet : packets) {
        if (GST_BUFFER_PTS(packet) != lostFrame)
            receiver.Receive(packet);
        else if (before < 0)
            // The first packet of all asks for one too.
            before = receiver.KeyFrameRequests;
    }
    EXPECT_GT(receiver.KeyFrameRequests, before);
    for (auto* packet : packets)
        gst_buffer_unref(packet);
}

} // namespace
} // namespace ViviruZI::Engine
