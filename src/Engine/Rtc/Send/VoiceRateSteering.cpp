#include "Core/Log.h"
#include "Engine/LogCategories.h"
#include "Engine/Rtc/MediaSteering.h"
#include "Engine/Rtc/Send/ReportBlocks.h"
#include "Engine/Rtc/Send/VoiceRate.h"

#include <memory>
#include <mutex>

namespace ViviruZI::Engine::Detail {
namespace {

/// The encoder of one voice and what steers it. Reports arrive on the thread of the session's RTCP.
struct VoiceSteering {
    VoiceSteering(GstElement* encoder, std::uint32_t ssrc) : Encoder(encoder), Ssrc(ssrc) {}
    VoiceSteering(const VoiceSteering&) = delete;
    VoiceSteering& operator=(const VoiceSteering&) = delete;
    ~VoiceSteering() { gst_object_unref(Encoder); }

    GstElement* Encoder;
    std::uint32_t Ssrc;
    std::mutex Lock;
    VoiceRate Rate;              // guarded by Lock
    bool WatchesSession = false; // guarded by Lock
};

void Apply(GstElement* encoder, const VoiceRate::Setting& setting)
{
    g_object_set(encoder, "bitrate", setting.Bitrate, "packet-loss-percentage", setting.LossPercent, "frame-size",
                 setting.PacketMs, nullptr);
}

void OnReport(GObject*, GstBuffer* rtcp, gpointer data)
{
    auto& steering = **static_cast<std::shared_ptr<VoiceSteering>*>(data);
    for (const auto& block : ReportsOn(rtcp, steering.Ssrc)) {
        std::optional<VoiceRate::Setting> changed;
        {
            std::lock_guard lock(steering.Lock);
            changed = steering.Rate.Report(block);
        }
        if (!changed)
            continue;
        Apply(steering.Encoder, *changed);
        Log::Info(Logs::Plain,
                  "the far end loses {} % of the voice: it goes at {} bit/s in {} ms packets, {} bit/s on "
                  "the wire at most",
                  changed->LossPercent, changed->Bitrate, changed->PacketMs, changed->Wire());
    }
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
    g_signal_connect_data(
        internal, "on-receiving-rtcp", G_CALLBACK(OnReport), new std::shared_ptr<VoiceSteering>(held),
        [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<VoiceSteering>*>(data); }, GConnectFlags{});
    g_object_unref(internal);
}

} // namespace

void SteerVoiceRate(GstElement* webrtc, GstElement* encoder, std::uint32_t ssrc)
{
    auto steering = std::make_shared<VoiceSteering>(GST_ELEMENT(gst_object_ref(encoder)), ssrc);
    Apply(encoder, steering->Rate.Current());
    auto* rtpbin = RtpBinOf(webrtc);
    if (!rtpbin)
        return;
    g_signal_connect_data(
        rtpbin, "on-new-sender-ssrc", G_CALLBACK(OnSender), new std::shared_ptr<VoiceSteering>(steering),
        [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<VoiceSteering>*>(data); }, GConnectFlags{});
    gst_object_unref(rtpbin);
}

} // namespace ViviruZI::Engine::Detail
