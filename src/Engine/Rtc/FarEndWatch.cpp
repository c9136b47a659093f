#include "Engine/Rtc/PeerPipeline.h"

#include <string_view>

// What a connection can tell of a far end that has gone: the stack itself leaves a closed DTLS session or an ended
// SCTP association unreported, and goes on sending to an address where nobody listens. The elements concerned are
// made by the stack as the descriptions are set, inside bins of its own; each is watched as it is added.
namespace ViviruZI::Engine {

namespace {

using Native = PeerConnection::Native;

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

/// The nick of an enumerated property's value, such as "closed".
std::string_view NickOf(GObject* object, const char* property)
{
    auto* spec = g_object_class_find_property(G_OBJECT_GET_CLASS(object), property);
    if (!spec || !G_IS_PARAM_SPEC_ENUM(spec))
        return {};
    gint value = 0;
    g_object_get(object, property, &value, nullptr);
    const auto* found = g_enum_get_value(G_PARAM_SPEC_ENUM(spec)->enum_class, value);
    return found ? found->value_nick : "";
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

void OnSctpAssociation(GstElement* encoder, gboolean established, gpointer data)
{
    if (established) {
        g_object_set_data(G_OBJECT(encoder), WasUp, GINT_TO_POINTER(1));
        return;
    }
    if (g_object_get_data(G_OBJECT(encoder), WasUp))
        static_cast<Native*>(data)->ReportFarEndLeft("its SCTP association ended");
}

void OnElementAdded(GstBin*, GstBin*, GstElement* element, gpointer data)
{
    auto* factory = gst_element_get_factory(element);
    if (!factory)
        return;
    const std::string_view name = GST_OBJECT_NAME(factory);
    if (name == "nicesrc") {
        if (auto* pad = gst_element_get_static_pad(element, "src")) {
            gst_pad_add_probe(pad,
                              static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
                              CountIncoming, data, nullptr);
            gst_object_unref(pad);
        }
    } else if (name == "dtlsdec") {
        g_signal_connect(element, "notify::connection-state", G_CALLBACK(OnDtlsState), data);
    } else if (name == "sctpenc") {
        g_signal_connect(element, "sctp-association-established", G_CALLBACK(OnSctpAssociation), data);
    }
}

} // namespace

void Native::WatchFarEnd()
{
    g_signal_connect(Pipeline, "deep-element-added", G_CALLBACK(OnElementAdded), this);
}

void Native::ReportFarEndLeft(std::string what)
{
    if (Closed || FarEndLeft.exchange(true))
        return;
    Raise([what = std::move(what)](PeerConnection& connection) { connection.FarEndLeft.Raise(what); });
}

// The teardown first waits for the channels to close, up to a second when the far end has gone; what the send chains
// still hold would leave meanwhile, towards a far end that may not be there.
void Native::StopSending()
{
    std::lock_guard lock(SendersLock);
    for (const auto& sender : Senders)
        gst_pad_add_probe(
            sender.Pad, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
            [](GstPad*, GstPadProbeInfo*, gpointer) { return GST_PAD_PROBE_DROP; }, nullptr, nullptr);
}

std::uint64_t PeerConnection::PacketsReceived() const
{
    return _native ? _native->PacketsIn.load(std::memory_order_relaxed) : 0;
}

} // namespace ViviruZI::Engine
