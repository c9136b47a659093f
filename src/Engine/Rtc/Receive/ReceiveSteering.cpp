#include "Engine/Rtc/MediaSteering.h"
#include "Engine/Rtc/Receive/JitterTarget.h"
#include "Engine/Rtc/Receive/LossRuns.h"

#include <gst/video/video.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace ViviruZI::Engine::Detail {
namespace {

using Milliseconds = JitterTarget::Milliseconds;

/// How often a jitter buffer's wait is weighed again.
constexpr Milliseconds SteerEvery{1000};

/// The least time between two requests for a key frame: the far end needs a round trip to answer one.
constexpr Milliseconds KeyFrameRequestsApart{300};

/// One jitter buffer's steering, on the thread that feeds it.
struct Steering {
    GstElement* Buffer;
    JitterTarget Target;
    std::uint64_t Late = 0;
    /// When the wait was last weighed, in running time on the pipeline's clock: the time that the buffer's own timers
    /// count in, whatever the load on the thread that feeds it.
    GstClockTime Weighed = GST_CLOCK_TIME_NONE;
    /// Whether its first packet has been looked at, for what it carries.
    bool Known = false;

    /// Guards `SegmentOut`, which the buffer's own thread sets as it passes on the segment that came before the first
    /// packet.
    std::mutex Guard;
    std::condition_variable Passed;
    bool SegmentOut = false;
};

/// The buffer queues the events that come before its first packet and passes them on from a thread of its own. It
/// starts at once only when that packet is at the head of its queue as the packet comes in: where the segment before
/// it is still waiting there, the packet is held for the whole wait, in case one sent before it comes later, and the
/// far end's first word with it. So the first packet goes in once the segment is out, or after the wait at the most,
/// which is when the buffer would have let it go anyway.
void LetTheEventsOut(Steering& steering)
{
    guint wait = 0;
    g_object_get(steering.Buffer, "latency", &wait, nullptr);
    std::unique_lock lock(steering.Guard);
    steering.Passed.wait_for(lock, Milliseconds(wait), [&] { return steering.SegmentOut; });
}

GstPadProbeReturn OnEventOut(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) != GST_EVENT_SEGMENT)
        return GST_PAD_PROBE_OK;
    auto& steering = *static_cast<Steering*>(data);
    {
        const std::lock_guard lock(steering.Guard);
        steering.SegmentOut = true;
    }
    steering.Passed.notify_all();
    return GST_PAD_PROBE_REMOVE;
}

/// Whether a jitter buffer's packets are sound. Its caps say so where the stack gave them; inside webrtcbin they do
/// not, and the session's payload map of the packet's type does.
bool CarriesSound(GstPad* pad, GstElement* buffer, GstBuffer* packet)
{
    const auto mediaOf = [](GstCaps* caps) {
        const auto* media = gst_structure_get_string(gst_caps_get_structure(caps, 0), "media");
        std::string kind = media ? media : "";
        gst_caps_unref(caps);
        return kind;
    };
    std::string media;
    if (auto* caps = gst_pad_get_current_caps(pad))
        media = mediaOf(caps);
    GstMapInfo map;
    if (media.empty() && packet && gst_buffer_map(packet, &map, GST_MAP_READ)) {
        const int payload = map.size >= 2 ? map.data[1] & 0x7f : -1;
        gst_buffer_unmap(packet, &map);
        GstCaps* caps = nullptr;
        if (payload >= 0)
            g_signal_emit_by_name(buffer, "request-pt-map", static_cast<guint>(payload), &caps);
        if (caps)
            media = mediaOf(caps);
    }
    return media == "audio";
}

GstPadProbeReturn OnPacket(GstPad* pad, GstPadProbeInfo* info, gpointer data)
{
    auto& steering = *static_cast<Steering*>(data);
    if (!steering.Known) {
        steering.Known = true;
        // The stack has every jitter buffer of a bundle ask for lost packets again where the picture does. The far
        // end's sound is never asked again: its loss is concealed, the offer promises no NACK for it, and a far end
        // that resends anyway sends the packet as it was, so that one that comes after the wait counts as late and
        // lengthens it, and one that comes a round trip late counts as jitter: the wait grew on a path that only
        // loses, and the persona's voice came that much later.
        gboolean asks = FALSE;
        g_object_get(steering.Buffer, "do-retransmission", &asks, nullptr);
        if (asks && CarriesSound(pad, steering.Buffer, GST_PAD_PROBE_INFO_BUFFER(info)))
            g_object_set(steering.Buffer, "do-retransmission", FALSE, nullptr);
        LetTheEventsOut(steering);
    }
    const auto now = gst_element_get_current_running_time(steering.Buffer);
    if (!GST_CLOCK_TIME_IS_VALID(now))
        return GST_PAD_PROBE_OK;
    if (!GST_CLOCK_TIME_IS_VALID(steering.Weighed) || now < steering.Weighed)
        steering.Weighed = now;
    const auto elapsed = std::chrono::duration_cast<Milliseconds>(std::chrono::nanoseconds(now - steering.Weighed));
    if (elapsed < SteerEvery)
        return GST_PAD_PROBE_OK;
    steering.Weighed = now;
    GstStructure* stats = nullptr;
    g_object_get(steering.Buffer, "stats", &stats, nullptr);
    if (!stats)
        return GST_PAD_PROBE_OK;
    guint64 jitter = 0;
    guint64 late = 0;
    gst_structure_get_uint64(stats, "avg-jitter", &jitter);
    gst_structure_get_uint64(stats, "num-late", &late);
    gst_structure_free(stats);
    const auto before = steering.Target.Wait();
    const auto wait = steering.Target.Update(std::chrono::duration_cast<Milliseconds>(std::chrono::nanoseconds(jitter)),
                                             late - std::min(late, steering.Late), elapsed);
    steering.Late = late;
    if (wait != before)
        g_object_set(steering.Buffer, "latency", static_cast<guint>(wait.count()), nullptr);
    return GST_PAD_PROBE_OK;
}

void OnNewJitterBuffer(GstElement*, GstElement* buffer, guint, guint, gpointer)
{
    SteerJitterBuffer(buffer);
}

bool IsMadeBy(GstElement* element, std::string_view factory)
{
    auto* made = gst_element_get_factory(element);
    return made && GST_OBJECT_NAME(made) == factory;
}

bool HasProperty(GstElement* element, const char* name)
{
    return g_object_class_find_property(G_OBJECT_GET_CLASS(element), name) != nullptr;
}

/// A depayloader asks for a key frame with a full intra request, which RFC 5104 (section 4.3.1.2) keeps for a receiver
/// that joins a session, not for one that lost a picture; some far ends answer only the picture loss indication
/// (RFC 4585). What leaves is the latter.
GstPadProbeReturn AsPictureLoss(GstPad*, GstPadProbeInfo* info, gpointer)
{
    auto* event = GST_PAD_PROBE_INFO_EVENT(info);
    gboolean allHeaders = FALSE;
    if (!gst_video_event_is_force_key_unit(event) ||
        !gst_video_event_parse_upstream_force_key_unit(event, nullptr, &allHeaders, nullptr) || !allHeaders)
        return GST_PAD_PROBE_OK;
    GST_PAD_PROBE_INFO_DATA(info) = gst_video_event_new_upstream_force_key_unit(GST_CLOCK_TIME_NONE, FALSE, 0);
    gst_event_unref(event);
    return GST_PAD_PROBE_OK;
}

/// Before the sound decoder: each loss that the jitter buffer gave up on, and each packet, with whether it may carry a
/// copy of the one before.
GstPadProbeReturn BeforeSoundDecoder(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    auto& runs = **static_cast<std::shared_ptr<LossRuns>*>(data);
    if (info->type & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
        auto* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (GST_EVENT_TYPE(event) == GST_EVENT_GAP) {
            GstClockTime start = 0;
            GstClockTime duration = 0;
            gst_event_parse_gap(event, &start, &duration);
            if (GST_CLOCK_TIME_IS_VALID(start))
                runs.Lost(start, GST_CLOCK_TIME_IS_VALID(duration) ? duration : 0);
        }
        return GST_PAD_PROBE_OK;
    }
    auto* packet = GST_PAD_PROBE_INFO_BUFFER(info);
    // The header and the first bytes of the frame, where the flags are.
    std::array<std::uint8_t, 8> start{};
    const auto size = gst_buffer_extract(packet, 0, start.data(), start.size());
    if (size == 0)
        return GST_PAD_PROBE_OK;
    const auto duration = GST_BUFFER_DURATION(packet);
    runs.Came(GST_CLOCK_TIME_IS_VALID(duration) ? duration : 0, LossRuns::CarriesCopy(std::span(start).first(size)));
    return GST_PAD_PROBE_OK;
}

/// After it: what it made up is flagged as a gap filled, for the stream to make up in its own way, and what it decoded
/// just after a loss as such, for the stream to bring back to the voice's level.
GstPadProbeReturn AfterSoundDecoder(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    auto& runs = **static_cast<std::shared_ptr<LossRuns>*>(data);
    auto* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    if (!GST_BUFFER_PTS_IS_VALID(buffer))
        return GST_PAD_PROBE_OK;
    const auto start = GST_BUFFER_PTS(buffer);
    const auto flag = runs.MadeUp(start) ? GST_BUFFER_FLAG_GAP : runs.AfterLoss(start) ? AfterLossFlag : 0;
    if (flag == 0)
        return GST_PAD_PROBE_OK;
    buffer = gst_buffer_make_writable(buffer);
    GST_BUFFER_FLAG_SET(buffer, flag);
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
    return GST_PAD_PROBE_OK;
}

void WatchLossRuns(GstElement* decoder)
{
    auto runs = std::make_shared<LossRuns>();
    const auto probe = [&](const char* name, GstPadProbeType type, GstPadProbeCallback callback) {
        auto* pad = gst_element_get_static_pad(decoder, name);
        if (!pad)
            return;
        gst_pad_add_probe(pad, type, callback, new std::shared_ptr<LossRuns>(runs),
                          [](gpointer held) { delete static_cast<std::shared_ptr<LossRuns>*>(held); });
        gst_object_unref(pad);
    };
    probe("sink", GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM), BeforeSoundDecoder);
    probe("src", GST_PAD_PROBE_TYPE_BUFFER, AfterSoundDecoder);
}

void OnDecodingElement(GstBin*, GstBin*, GstElement* element, gpointer)
{
    TuneDecodingElement(element);
}

} // namespace

void TuneDecodingElement(GstElement* element)
{
    if (IsMadeBy(element, "opusdec")) {
        g_object_set(element, "plc", TRUE, "use-inband-fec", TRUE, nullptr);
        WatchLossRuns(element);
    } else if (HasProperty(element, "request-keyframe") && HasProperty(element, "wait-for-keyframe")) {
        // A gap in the packets asks the far end for a key frame (RFC 4585's PLI, or RFC 5104's FIR), and nothing
        // that refers to what was lost is shown until it comes.
        g_object_set(element, "request-keyframe", TRUE, "wait-for-keyframe", TRUE, nullptr);
        if (auto* pad = gst_element_get_static_pad(element, "sink")) {
            gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_UPSTREAM, AsPictureLoss, nullptr, nullptr);
            gst_object_unref(pad);
        }
    } else if (HasProperty(element, "automatic-request-sync-points")) {
        // What every picture decoder of the stack has: a frame that fails to decode asks for a key frame too.
        g_object_set(element, "automatic-request-sync-points", TRUE, "discard-corrupted-frames", TRUE,
                     "min-force-key-unit-interval",
                     static_cast<guint64>(std::chrono::nanoseconds(KeyFrameRequestsApart).count()), nullptr);
    }
}

GstElement* RtpBinOf(GstElement* webrtc)
{
    GstElement* found = nullptr;
    auto* children = gst_bin_iterate_elements(GST_BIN(webrtc));
    GValue item = G_VALUE_INIT;
    while (!found && gst_iterator_next(children, &item) == GST_ITERATOR_OK) {
        auto* element = GST_ELEMENT(g_value_get_object(&item));
        if (IsMadeBy(element, "rtpbin"))
            found = GST_ELEMENT(gst_object_ref(element));
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(children);
    return found;
}

void SteerJitterBuffers(GstElement* webrtc)
{
    if (auto* rtpbin = RtpBinOf(webrtc)) {
        g_signal_connect(rtpbin, "new-jitterbuffer", G_CALLBACK(OnNewJitterBuffer), nullptr);
        gst_object_unref(rtpbin);
    }
}

void SteerJitterBuffer(GstElement* buffer)
{
    // The first packet passes at once, as every packet in order after it does: the buffer would otherwise hold it for
    // the whole wait, in case one sent before it comes later, and the far end's first word with it.
    g_object_set(buffer, "do-lost", TRUE, "latency", static_cast<guint>(JitterTarget::Least.count()),
                 "faststart-min-packets", 1u, nullptr);
    auto* sink = gst_element_get_static_pad(buffer, "sink");
    auto* source = gst_element_get_static_pad(buffer, "src");
    if (sink && source) {
        // The steering goes with the sink pad's probe; the source pad's is gone once the segment is out, and the
        // buffer's thread that passes it on stops before its sink pad goes.
        auto* steering = new Steering{buffer, {}};
        gst_pad_add_probe(source, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, OnEventOut, steering, nullptr);
        gst_pad_add_probe(sink, GST_PAD_PROBE_TYPE_BUFFER, OnPacket, steering,
                          [](gpointer data) { delete static_cast<Steering*>(data); });
    }
    for (auto* pad : {sink, source})
        if (pad)
            gst_object_unref(pad);
}

void TuneDecoding(GstElement* decodebin)
{
    g_signal_connect(decodebin, "deep-element-added", G_CALLBACK(OnDecodingElement), nullptr);
}

} // namespace ViviruZI::Engine::Detail
