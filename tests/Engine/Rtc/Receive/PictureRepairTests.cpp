#include "Engine/Rtc/GstSupport.h"
#include "Engine/Rtc/MediaSteering.h"
#include "MadePackets.h"
#include "TestClock.h"

#include <gst/app/gstappsrc.h>
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace ViviruZI::Engine {
namespace {

using namespace Detail;
using namespace Testing;

/// The packets of a second of moving pictures, with a key frame only at the start.
std::vector<GstBuffer*> PicturePackets()
{
    return Testing::MadePackets("videotestsrc num-buffers=25 pattern=ball ! video/x-raw,width=160,height=120,"
                                "framerate=25/1 ! vp8enc deadline=1 keyframe-max-dist=1000 ! rtpvp8pay mtu=300 ! "
                                "appsink name=sink sync=false");
}

/// The receiving end of a call's pictures, as the connection tunes it, with the key-frame requests that leave it and
/// the pictures that it shows; on a clock that moves with the packets' arrival.
class Receiver {
public:
    GstElement* Pipeline = gst_pipeline_new(nullptr);
    GstElement* Chain = MakeChain("appsrc name=source is-live=true do-timestamp=true format=time "
                                  "caps=application/x-rtp,media=video,encoding-name=VP8,clock-rate=90000,payload=96 ! "
                                  "rtpjitterbuffer name=buffer ! rtpvp8depay name=depay ! vp8dec name=decoder ! "
                                  "fakesink name=shown sync=false");
    GstElement* Source = gst_bin_get_by_name(GST_BIN(Chain), "source");
    GstClock* Clock = gst_test_clock_new();
    std::atomic<int> KeyFrameRequests = 0;
    std::atomic<int> Shown = 0;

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
        auto* shown = gst_bin_get_by_name(GST_BIN(Chain), "shown");
        pad = gst_element_get_static_pad(shown, "sink");
        gst_pad_add_probe(
            pad, GST_PAD_PROBE_TYPE_BUFFER,
            [](GstPad*, GstPadProbeInfo*, gpointer data) {
                ++static_cast<Receiver*>(data)->Shown;
                return GST_PAD_PROBE_OK;
            },
            this, nullptr);
        gst_object_unref(pad);
        gst_object_unref(shown);
        gst_bin_add(GST_BIN(Pipeline), Chain);
        gst_pipeline_use_clock(GST_PIPELINE(Pipeline), Clock);
        gst_element_set_state(Pipeline, GST_STATE_PLAYING);
    }

    ~Receiver()
    {
        gst_element_set_state(Pipeline, GST_STATE_NULL);
        gst_object_unref(Source);
        gst_object_unref(Pipeline);
        gst_object_unref(Clock);
    }

    GstTestClock* Moved() const { return reinterpret_cast<GstTestClock*>(Clock); }

    /// At the time at which its picture was taken, on the clock, which stands there by then.
    void Receive(GstBuffer* packet) const
    {
        const auto time = GST_BUFFER_PTS(packet);
        MoveTo(Moved(), time);
        auto* copy = gst_buffer_copy(packet);
        GST_BUFFER_DTS(copy) = time;
        gst_app_src_push_buffer(GST_APP_SRC(Source), copy);
    }
};

// The far end sends key frames only when asked. A frame lost whole leaves nothing broken for the decoder to notice,
// but every frame after it refers to what is missing: the face is a mosaic until the next key frame.
TEST(PictureRepairTests, AFrameLostOnTheWayAsksTheFarEndForAKeyFrameAtOnce)
{
    EnsureGstreamer();
    auto packets = PicturePackets();
    ASSERT_GT(packets.size(), 40u);
    const auto lostFrame = GST_BUFFER_PTS(packets[packets.size() / 3]);
    const Receiver receiver;
    int before = -1;
    int frames = 0;
    for (size_t at = 0; at < packets.size(); ++at) {
        const auto taken = GST_BUFFER_PTS(packets[at]);
        if (taken != lostFrame) {
            receiver.Receive(packets[at]);
            frames += at + 1 == packets.size() || GST_BUFFER_PTS(packets[at + 1]) != taken;
        } else if (before < 0) {
            // The first packet of all asks for one too: what came before the loss has been shown first.
            ASSERT_TRUE(WaitUntil([&] { return receiver.Shown >= frames; })) << receiver.Shown << " of " << frames;
            before = receiver.KeyFrameRequests;
        }
    }
    // The buffer gives up on the lost frame once the clock has passed its wait, and the request leaves then.
    const auto last = GST_BUFFER_PTS(packets.back());
    EXPECT_TRUE(WaitUntil([&] {
        MoveTo(receiver.Moved(), last + GST_SECOND);
        return receiver.KeyFrameRequests > before;
    })) << "no key frame was asked for after the loss";
    for (auto* packet : packets)
        gst_buffer_unref(packet);
}

} // namespace
} // namespace ViviruZI::Engine
