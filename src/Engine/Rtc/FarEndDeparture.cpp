#include "Engine/Rtc/PeerPipeline.h"

#include "Core/Log.h"
#include "Engine/LogCategories.h"
#include "Engine/Rtc/GstSupport.h"

#include <string_view>

// What a connection can tell of a far end that has gone: the stack itself leaves a closed DTLS session or an ended
// SCTP association unreported, and goes on sending to an address where nobody listens. The elements concerned are
// made by the stack as the descriptions are set, inside bins of its own; each is watched as it is added. An
// association that ends takes the data channels with it, so it is told as their close.
namespace ViviruZI::Engine {

namespace {

using Native = PeerConnection::Native;
using Detail::NickOf;
using Detail::WatchBuffers;

/// Marks an element whose side of the connection was up once: only an end after that is the far end's doing.
constexpr const char* WasUp = "nuvaro-was-up";

GstPadProbeReturn CountIncoming(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    auto* native = static_cast<Native*>(data);
    std::uint64_t packets = 1;
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER_LIST)
        packets = gst_buffer_list_length(GST_PAD_PROBE_INFO_BUFFER_LIST(info));
    native->PacketsIn.fetch_add(packets, std::memory_order_relaxed);
    return GST_PAD_PROBE_OK;
}

void OnDtlsState(GObject* decoder, GParamSpec*, gpointer data)
{
    const auto state = NickOf(decoder, "connection-state");
    if (state == "connected") {
        g_object_set_data(decoder, WasUp, GINT_TO_POINTER(1));
        return;
    }
    if (!g_object_get_data(decoder, WasUp))
        return;
    if (state == "closed")
        static_cast<Native*>(data)->ReportFarEndLeft("it closed its DTLS session");
    else if (state == "failed")
        static_cast<Native*>(data)->ReportFarEndLeft("its DTLS session failed");
}

constexpr const char* ChannelClosed = "it closed the data channel";

void OnSctpAssociation(GstElement* encoder, gboolean established, gpointer data)
{
    if (established) {
        g_object_set_data(G_OBJECT(encoder), WasUp, GINT_TO_POINTER(1));
        return;
    }
    if (g_object_get_data(G_OBJECT(encoder), WasUp)) {
        Log::Info(Logs::Plain, "the far end's SCTP association ended");
        static_cast<Native*>(data)->ReportFarEndLeft(ChannelClosed);
    }
}

/// Whether an SCTP packet (RFC 9260 §3) holds an ABORT chunk.
bool HoldsAbort(GstBuffer* buffer)
{
    constexpr std::uint8_t Abort = 6;
    constexpr gsize CommonHeader = 12;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
        return false;
    bool found = false;
    for (gsize at = CommonHeader; at + 4 <= map.size && !found;) {
        const gsize length = (gsize(map.data[at + 2]) << 8) | map.data[at + 3];
        found = map.data[at] == Abort;
        if (length < 4)
            break;
        at += (length + 3) & ~gsize(3);
    }
    gst_buffer_unmap(buffer, &map);
    return found;
}

// The stack reports no ABORT of the far end: it keeps the association for up, and the channels open, until a write
// into it fails. What comes into the SCTP decoder is read for one.
GstPadProbeReturn WatchForAbort(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    bool aborted = false;
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER)
        aborted = HoldsAbort(GST_PAD_PROBE_INFO_BUFFER(info));
    else if (auto* list = GST_PAD_PROBE_INFO_BUFFER_LIST(info))
        for (guint at = 0; at < gst_buffer_list_length(list) && !aborted; ++at)
            aborted = HoldsAbort(gst_buffer_list_get(list, at));
    if (aborted) {
        Log::Info(Logs::Plain, "the far end aborted its SCTP association");
        static_cast<Native*>(data)->ReportFarEndLeft(ChannelClosed);
    }
    return GST_PAD_PROBE_OK;
}

void OnElementAdded(GstBin*, GstBin*, GstElement* element, gpointer data)
{
    const auto name = Detail::FactoryNameOf(element);
    if (name == "nicesrc") {
        WatchBuffers(element, "src", CountIncoming, data);
    } else if (name == "sctpdec") {
        WatchBuffers(element, "sink", WatchForAbort, data);
    } else if (name == "dtlsdec") {
        g_signal_connect(element, "notify::connection-state", G_CALLBACK(OnDtlsState), data);
    } else if (name == "sctpenc") {
        g_signal_connect(element, "sctp-association-established", G_CALLBACK(OnSctpAssociation), data);
    }
}

} // namespace

void Native::WatchForDeparture()
{
    g_signal_connect(Pipeline, "deep-element-added", G_CALLBACK(OnElementAdded), this);
}

void Native::ReportFarEndLeft(std::string what)
{
    if (Closed || FarEndLeft.exchange(true))
        return;
    Raise([what = std::move(what)](PeerConnection& connection) { connection.FarEndLeft.Raise(what); });
}

std::uint64_t PeerConnection::PacketsReceived() const
{
    return _native ? _native->PacketsIn.load(std::memory_order_relaxed) : 0;
}

} // namespace ViviruZI::Engine
