#include "Engine/Rtc/PeerPipeline.h"

#include "Core/Log.h"
#include "Engine/LogCategories.h"
#include "Engine/Rtc/GstSupport.h"
#include "Engine/Rtc/HandshakeFlights.h"

#include <memory>
#include <string_view>

// The stack's DTLS elements come in pairs, one each way, made inside bins of its own as the descriptions are set. What
// the encoder puts out is our side of the handshake; what the decoder is given, the far end's. A repeat of the far
// end's flight sends ours again on the encoder's way out (`HandshakeFlights`).
namespace ViviruZI::Engine {

/// The flights of one DTLS session and the pad of its way out, once the encoder is there.
struct PeerConnection::Native::DtlsSession {
    HandshakeFlights Flights;
    std::mutex Lock;
    GstPad* Out = nullptr; // guarded by Lock

    DtlsSession() = default;
    DtlsSession(const DtlsSession&) = delete;
    DtlsSession& operator=(const DtlsSession&) = delete;
    ~DtlsSession()
    {
        if (Out)
            gst_object_unref(Out);
    }
};

namespace {

using Native = PeerConnection::Native;
using Session = Native::DtlsSession;
using Detail::WatchBuffers;

/// The session of a DTLS element: encoder and decoder of one session share a connection id, set once the stack has
/// added them, and so asked for as their first handshake packets go by.
std::shared_ptr<Session> SessionOf(gpointer native, GstPad* pad)
{
    auto* element = gst_pad_get_parent_element(pad);
    if (!element)
        return nullptr;
    gchar* id = nullptr;
    g_object_get(element, "connection-id", &id, nullptr);
    gst_object_unref(element);
    if (!id)
        return nullptr;
    auto& connection = *static_cast<Native*>(native);
    std::lock_guard lock(connection.DtlsSessionsLock);
    auto& session = connection.DtlsSessions[id];
    g_free(id);
    if (!session)
        session = std::make_shared<Session>();
    return session;
}

/// Whether a buffer starts as a record of a handshake (RFC 6347 §4.1): a change of cipher spec or a handshake
/// message. What a session sends once it is up is application data, which is not looked into further.
bool MayBeHandshake(GstBuffer* buffer)
{
    std::uint8_t type = 0;
    return gst_buffer_extract(buffer, 0, &type, 1) == 1 && (type == 20 || type == 22);
}

/// Each datagram of a handshake that passes a probe of a DTLS element, with the element's session.
template <typename Each>
void ForEachHandshakeDatagram(GstPad* pad, GstPadProbeInfo* info, gpointer native, Each each)
{
    const auto take = [&](GstBuffer* buffer) {
        if (!MayBeHandshake(buffer))
            return;
        const auto session = SessionOf(native, pad);
        GstMapInfo map;
        if (!session || !gst_buffer_map(buffer, &map, GST_MAP_READ))
            return;
        each(*session, std::span<const std::uint8_t>(map.data, map.size));
        gst_buffer_unmap(buffer, &map);
    };
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER)
        take(GST_PAD_PROBE_INFO_BUFFER(info));
    else if (auto* list = GST_PAD_PROBE_INFO_BUFFER_LIST(info))
        for (guint at = 0; at < gst_buffer_list_length(list); ++at)
            take(gst_buffer_list_get(list, at));
}

GstPadProbeReturn OnSent(GstPad* pad, GstPadProbeInfo* info, gpointer data)
{
    ForEachHandshakeDatagram(pad, info, data, [&](Session& session, std::span<const std::uint8_t> datagram) {
        {
            std::lock_guard lock(session.Lock);
            if (!session.Out)
                session.Out = GST_PAD(gst_object_ref(pad));
        }
        session.Flights.Sent(datagram);
    });
    return GST_PAD_PROBE_OK;
}

GstPadProbeReturn OnReceived(GstPad* pad, GstPadProbeInfo* info, gpointer data)
{
    ForEachHandshakeDatagram(pad, info, data, [&](Session& session, std::span<const std::uint8_t> datagram) {
        const auto again = session.Flights.Received(datagram);
        GstPad* out = nullptr;
        {
            std::lock_guard lock(session.Lock);
            if (session.Out && !again.empty())
                out = GST_PAD(gst_object_ref(session.Out));
        }
        if (!out)
            return;
        Log::Info(Logs::Plain, "the far end sent its last DTLS flight again: ours goes again at once ({} packets)",
                  again.size());
        for (const auto& each : again) {
            auto* copy = gst_buffer_new_allocate(nullptr, each.size(), nullptr);
            gst_buffer_fill(copy, 0, each.data(), each.size());
            gst_pad_push(out, copy);
        }
        gst_object_unref(out);
    });
    return GST_PAD_PROBE_OK;
}

void OnElementAdded(GstBin*, GstBin*, GstElement* element, gpointer data)
{
    const auto name = Detail::FactoryNameOf(element);
    if (name == "dtlsenc")
        WatchBuffers(element, "src", OnSent, data);
    else if (name == "dtlsdec")
        WatchBuffers(element, "sink", OnReceived, data);
}

} // namespace

void Native::RepeatLostFlights()
{
    g_signal_connect(Pipeline, "deep-element-added", G_CALLBACK(OnElementAdded), this);
}

} // namespace ViviruZI::Engine
