#include "Core/Log.h"
#include "Engine/LogCategories.h"
#include "Engine/Rtc/Ice/IcePaths.h"
#include "Engine/Rtc/MediaSteering.h"
#include "Engine/Rtc/Send/OneWayWatch.h"
#include "Engine/Rtc/Send/ReportBlocks.h"
#include "Engine/Rtc/Send/VoiceRate.h"

#include <gst/rtp/gstrtpbuffer.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace ViviruZI::Engine::Detail {
namespace {

/// How often we give the far end feedback on its packets that carry the transport-wide sequence: as a browser gives
/// it on a stream of the voice's rate, where a twentieth of the rate allows no more. Each message takes about 100
/// bytes of the uplink that our voice goes on.
constexpr GstClockTime FeedbackInterval = 250 * GST_MSECOND;

/// The encoder of one voice and what steers it. Reports arrive on the thread of the session's RTCP.
struct VoiceSteering {
    VoiceSteering(GstElement* encoder, std::uint32_t ssrc, std::shared_ptr<IcePaths> paths,
                  std::function<void(std::string)> oneWay)
        : Encoder(encoder), Ssrc(ssrc), Paths(paths), TellOneWay(std::move(oneWay))
    {
    }
    VoiceSteering(const VoiceSteering&) = delete;
    VoiceSteering& operator=(const VoiceSteering&) = delete;
    ~VoiceSteering() { gst_object_unref(Encoder); }

    GstElement* Encoder;
    std::uint32_t Ssrc;
    /// The connection's, which the stack's elements that hold this must not keep.
    std::weak_ptr<IcePaths> Paths;
    std::function<void(std::string)> TellOneWay;
    /// The milliseconds of the voice that the payloader has put out.
    std::atomic<std::uint64_t> Sent = 0;
    std::mutex Lock;
    VoiceRate Rate;              // guarded by Lock
    FeedbackTally Tally;         // guarded by Lock
    bool FedBack = false;        // guarded by Lock
    bool WatchesSession = false; // guarded by Lock
    OneWayWatch Reach;           // guarded by Lock
    std::uint64_t MovesSeen = 0; // guarded by Lock
    bool ToldOneWay = false;     // guarded by Lock
};

/// Every report of the far end's, on our voice or not, shows that it is there: one that still says nothing of ours
/// arriving tells of a path that carries one way.
void WatchReach(VoiceSteering& steering, std::optional<std::uint32_t> arrived)
{
    const auto sent = steering.Sent.load();
    const auto paths = steering.Paths.lock();
    if (arrived && paths)
        paths->OursReached(static_cast<std::uint16_t>(*arrived));
    bool oneWay = false;
    {
        std::lock_guard lock(steering.Lock);
        if (const auto moves = paths ? paths->Moves() : 0; moves != steering.MovesSeen) {
            steering.MovesSeen = moves;
            steering.Reach.Moved(sent);
        }
        oneWay = !steering.ToldOneWay && steering.Reach.OneWay(sent);
        steering.ToldOneWay = steering.ToldOneWay || oneWay;
    }
    if (oneWay && steering.TellOneWay)
        steering.TellOneWay(paths ? paths->Path() : std::string());
}

void Apply(GstElement* encoder, const VoiceRate::Setting& setting)
{
    g_object_set(encoder, "bitrate", setting.Bitrate, "packet-loss-percentage", setting.LossPercent, "frame-size",
                 setting.PacketMs, nullptr);
}

void Tell(const std::optional<VoiceRate::Setting>& changed)
{
    if (changed)
        Log::Info(Logs::Plain,
                  "the far end loses {} % of the voice: it goes at {} bit/s in {} ms packets, {} bit/s on the wire at "
                  "most",
                  changed->LossPercent, changed->Bitrate, changed->PacketMs, changed->Wire());
}

void OnReport(GObject*, GstBuffer* rtcp, gpointer data)
{
    auto& steering = **static_cast<std::shared_ptr<VoiceSteering>*>(data);
    const auto word = ReadRtcp(rtcp, steering.Ssrc);
    std::optional<std::uint32_t> arrived;
    for (const auto& block : word.Reports) {
        std::optional<VoiceRate::Setting> changed;
        {
            // Applied under the lock: a limit set meanwhile on another thread must not be undone by a setting
            // weighed before it.
            std::lock_guard lock(steering.Lock);
            changed = steering.Rate.Report(block);
            if (steering.Reach.Report(block.HighestSequence, steering.Sent.load()))
                arrived = block.HighestSequence;
            if (changed)
                Apply(steering.Encoder, *changed);
        }
        Log::Debug(Logs::Plain, "the far end's report on the voice: {} lost, up to sequence {}, after {} ms sent",
                   block.Lost, block.HighestSequence, steering.Sent.load());
        Tell(changed);
    }
    for (const auto& feedback : word.Feedback) {
        std::optional<VoiceRate::Setting> changed;
        bool first = false;
        {
            std::lock_guard lock(steering.Lock);
            first = !steering.FedBack;
            steering.FedBack = true;
            changed = steering.Rate.Feedback(steering.Tally.Count(feedback));
            if (std::ranges::find(feedback.Arrived, true) != feedback.Arrived.end())
                steering.Reach.Arrived(steering.Sent.load());
            if (changed)
                Apply(steering.Encoder, *changed);
        }
        if (first)
            Log::Info(Logs::Plain, "the far end gives feedback on each packet of the voice, which steers its rate");
        Tell(changed);
    }
    WatchReach(steering, arrived);
}

void Limit(VoiceSteering& steering, int longestMs)
{
    std::optional<VoiceRate::Setting> changed;
    {
        std::lock_guard lock(steering.Lock);
        if ((changed = steering.Rate.Limit(longestMs)))
            Apply(steering.Encoder, *changed);
    }
    Log::Info(Logs::Plain, "the far end takes sound packets of at most {} ms: they carry {} ms", longestMs,
              changed ? changed->PacketMs : steering.Rate.Current().PacketMs);
}

void OnSender(GstElement* rtpbin, guint session, guint ssrc, gpointer data)
{
    auto held = *static_cast<std::shared_ptr<VoiceSteering>*>(data);
    {
        std::lock_guard lock(held->Lock);
        if (ssrc != held->Ssrc || held->WatchesSession)
            return;
        held->WatchesSession = true;
    }
    GObject* internal = nullptr;
    g_signal_emit_by_name(rtpbin, "get-internal-session", session, &internal);
    if (!internal)
        return;
    // A far end that gives feedback on our voice's packets numbers its own in the same way and waits for ours. The
    // stack gives it only at a packet that marks the start of a talkspurt, which a steady voice sends once in many
    // seconds.
    if (const auto* interval = g_object_class_find_property(G_OBJECT_GET_CLASS(internal), "twcc-feedback-interval");
        interval && interval->value_type == G_TYPE_UINT64)
        g_object_set(internal, "twcc-feedback-interval", guint64{FeedbackInterval}, nullptr);
    g_signal_connect_data(
        internal, "on-receiving-rtcp", G_CALLBACK(OnReport), new std::shared_ptr<VoiceSteering>(held),
        [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<VoiceSteering>*>(data); }, GConnectFlags{});
    g_object_unref(internal);
}

} // namespace

std::function<void(int longestMs)> SteerVoiceRate(GstElement* webrtc, GstElement* encoder, GstElement* payloader,
                                                  std::uint32_t ssrc, std::shared_ptr<IcePaths> paths,
                                                  std::function<void(std::string)> oneWay)
{
    auto steering = std::make_shared<VoiceSteering>(GST_ELEMENT(gst_object_ref(encoder)), ssrc, std::move(paths),
                                                    std::move(oneWay));
    Apply(encoder, steering->Rate.Current());
    if (auto* output = gst_element_get_static_pad(payloader, "src")) {
        gst_pad_add_probe(
            output, GST_PAD_PROBE_TYPE_BUFFER,
            [](GstPad*, GstPadProbeInfo* info, gpointer data) {
                auto& steering = **static_cast<std::shared_ptr<VoiceSteering>*>(data);
                auto* packet = GST_PAD_PROBE_INFO_BUFFER(info);
                // A packet carries 20 ms of the voice, or more where the rate calls for longer packets.
                steering.Sent += GST_BUFFER_DURATION_IS_VALID(packet)
                                     ? std::max<std::uint64_t>(1, GST_BUFFER_DURATION(packet) / GST_MSECOND)
                                     : 20;
                GstRTPBuffer rtp = GST_RTP_BUFFER_INIT;
                const auto paths = steering.Paths.lock();
                if (paths && gst_rtp_buffer_map(packet, GST_MAP_READ, &rtp)) {
                    paths->OursSent(gst_rtp_buffer_get_seq(&rtp));
                    gst_rtp_buffer_unmap(&rtp);
                }
                return GST_PAD_PROBE_OK;
            },
            new std::shared_ptr<VoiceSteering>(steering),
            [](gpointer data) { delete static_cast<std::shared_ptr<VoiceSteering>*>(data); });
        gst_object_unref(output);
    }
    if (auto* rtpbin = RtpBinOf(webrtc)) {
        g_signal_connect_data(
            rtpbin, "on-new-sender-ssrc", G_CALLBACK(OnSender), new std::shared_ptr<VoiceSteering>(steering),
            [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<VoiceSteering>*>(data); },
            GConnectFlags{});
        gst_object_unref(rtpbin);
    }
    return [steering](int longestMs) { Limit(*steering, longestMs); };
}

} // namespace ViviruZI::Engine::Detail
