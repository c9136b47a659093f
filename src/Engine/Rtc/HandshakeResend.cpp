#include "Engine/Rtc/PeerPipeline.h"

#include "Core/Log.h"
#include "Engine/LogCategories.h"
#include "Engine/Rtc/GstSupport.h"
#include "Engine/Rtc/HandshakeFlights.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

// The stack's DTLS elements come in pairs, one each way, made inside bins of its own as the descriptions are set. What
// the encoder puts out is our side of the handshake; what the decoder is given, the far end's. A repeat of the far
// end's flight sends ours again on the encoder's way out (`HandshakeFlights`).
//
// The probes only look: the thread that passes the decoder's pad holds the stream locks of the whole receiving side,
// and one that pushed into the sending side from there could wait on a lock that a thread of the sending side holds
// while it waits on the receiving side. Our flight goes again from a thread of the stack's pool for such work, which
// holds nothing of the pipeline's, one resend of a session at a time.
namespace ViviruZI::Engine {
namespace {

/// The flights of one DTLS session, and the encoder that sends them, once it has.
struct Session {
    HandshakeFlights Flights;
    /// Held weakly: the encoder's pad holds the probe that holds this.
    GWeakRef Encoder;
    std::mutex Lock;
    bool EncoderKnown = false;                     // guarded by Lock
    bool Resending = false;                        // guarded by Lock
    std::vector<HandshakeFlights::Datagram> Again; // guarded by Lock

    Session() { g_weak_ref_init(&Encoder, nullptr); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() { g_weak_ref_clear(&Encoder); }
};

/// The sessions of one connection, by the connection id that the encoder and the decoder of each share. Held by the
/// probes and by the resends on their way, which may outlast the connection.
struct Sessions {
    std::mutex Lock;
    std::map<std::string, std::shared_ptr<Session>> ById; // guarded by Lock
};

using Shared = std::shared_ptr<Sessions>;

/// Set on the thread that sends our flight again, while it does: what it sends passes the encoder's probe too.
thread_local bool resending = false;

template <typename Held>
void DeleteHeld(gpointer data)
{
    delete static_cast<Held*>(data);
}

/// The session of a DTLS element. The stack sets its connection id once it has added it, and so it is asked for as
/// the element's first handshake packets go by.
std::shared_ptr<Session> SessionOf(Sessions& sessions, GstPad* pad)
{
    auto* element = gst_pad_get_parent_element(pad);
    if (!element)
        return nullptr;
    gchar* id = nullptr;
    g_object_get(element, "connection-id", &id, nullptr);
    gst_object_unref(element);
    if (!id)
        return nullptr;
    std::lock_guard lock(sessions.Lock);
    auto& session = sessions.ById[id];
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
void ForEachHandshakeDatagram(GstPad* pad, GstPadProbeInfo* info, gpointer data, Each each)
{
    const auto take = [&](GstBuffer* buffer) {
        if (!MayBeHandshake(buffer))
            return;
        const auto session = SessionOf(**static_cast<Shared*>(data), pad);
        GstMapInfo map;
        if (!session || !gst_buffer_map(buffer, &map, GST_MAP_READ))
            return;
        each(session, std::span<const std::uint8_t>(map.data, map.size));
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
    if (resending)
        return GST_PAD_PROBE_OK;
    ForEachHandshakeDatagram(pad, info, data, [&](const std::shared_ptr<Session>& session, auto datagram) {
        {
            std::lock_guard lock(session->Lock);
            if (!session->EncoderKnown) {
                auto* element = gst_pad_get_parent_element(pad);
                g_weak_ref_set(&session->Encoder, element);
                if (element)
                    gst_object_unref(element);
                session->EncoderKnown = true;
            }
        }
        session->Flights.Sent(datagram);
    });
    return GST_PAD_PROBE_OK;
}

/// On a thread of the stack's pool: the datagrams of our flight, out of the encoder's pad.
void Resend(GstElement* encoder, gpointer data)
{
    auto& session = **static_cast<std::shared_ptr<Session>*>(data);
    std::vector<HandshakeFlights::Datagram> again;
    {
        std::lock_guard lock(session.Lock);
        again.swap(session.Again);
    }
    if (auto* out = gst_element_get_static_pad(encoder, "src")) {
        resending = true;
        for (const auto& datagram : again) {
            auto* buffer = gst_buffer_new_allocate(nullptr, datagram.size(), nullptr);
            gst_buffer_fill(buffer, 0, datagram.data(), datagram.size());
            // Flushing once the connection is taken down.
            if (gst_pad_push(out, buffer) != GST_FLOW_OK)
                break;
        }
        resending = false;
        gst_object_unref(out);
    }
    std::lock_guard lock(session.Lock);
    session.Resending = false;
}

GstPadProbeReturn OnReceived(GstPad* pad, GstPadProbeInfo* info, gpointer data)
{
    ForEachHandshakeDatagram(pad, info, data, [&](const std::shared_ptr<Session>& session, auto datagram) {
        auto again = session->Flights.Received(datagram);
        if (again.empty())
            return;
        auto* encoder = static_cast<GstElement*>(g_weak_ref_get(&session->Encoder));
        if (!encoder)
            return;
        const auto packets = again.size();
        bool start = false;
        {
            std::lock_guard lock(session->Lock);
            // A resend still on its way carries the same flight.
            if (!session->Resending) {
                session->Again = std::move(again);
                session->Resending = start = true;
            }
        }
        if (start) {
            Log::Info(Logs::Plain, "the far end sent its last DTLS flight again: ours goes again at once ({} packets)",
                      packets);
            gst_element_call_async(encoder, Resend, new std::shared_ptr<Session>(session),
                                   DeleteHeld<std::shared_ptr<Session>>);
        }
        gst_object_unref(encoder);
    });
    return GST_PAD_PROBE_OK;
}

void OnElementAdded(GstBin*, GstBin*, GstElement* element, gpointer data)
{
    const auto name = Detail::FactoryNameOf(element);
    const auto& sessions = *static_cast<Shared*>(data);
    if (name == "dtlsenc")
        Detail::WatchBuffers(element, "src", OnSent, new Shared(sessions), DeleteHeld<Shared>);
    else if (name == "dtlsdec")
        Detail::WatchBuffers(element, "sink", OnReceived, new Shared(sessions), DeleteHeld<Shared>);
}

} // namespace

void PeerConnection::Native::RepeatLostFlights()
{
    g_signal_connect_data(
        Pipeline, "deep-element-added", G_CALLBACK(OnElementAdded), new Shared(std::make_shared<Sessions>()),
        [](gpointer data, GClosure*) { DeleteHeld<Shared>(data); }, GConnectFlags{});
}

} // namespace ViviruZI::Engine
