// The far end's DTLS certificate is held against the fingerprints of its session description while the handshake
// runs, and a certificate that matches none fails the handshake: no key is agreed, so neither SRTP nor SCTP ever
// carries anything either way. Whoever could change the description on its way could otherwise stand in the middle
// of the call with a certificate of his own.
//
// The stack's DTLS connection asks a boolean signal, "on-peer-certificate", whether to accept the certificate, and
// takes the answer of the handler that runs last. Its decoder element connects a handler that always says yes; the
// class handler that we give the signal runs after every connected handler, so its answer is the one that counts.
// A class handler is the same for every connection of the program: it finds the call by the decoder, which is the
// data of the handler that the decoder connected.

#include "Engine/Rtc/PeerPipeline.h"

#include "Core/Log.h"
#include "Engine/LogCategories.h"
#include "Engine/Rtc/GstSupport.h"

#include <cstring>
#include <mutex>
#include <set>

namespace ViviruZI::Engine {

namespace {

using Native = PeerConnection::Native;

std::mutex callsLock;
std::set<Native*> calls; // guarded by callsLock
guint peerCertificateSignal = 0;

/// Whether a DTLS decoder of this call connected the handler that this connection calls.
bool OwnsConnection(const Native& call, GObject* connection)
{
    bool owns = false;
    auto* elements = gst_bin_iterate_recurse(GST_BIN(call.WebRtc));
    GValue item = G_VALUE_INIT;
    while (!owns && gst_iterator_next(elements, &item) == GST_ITERATOR_OK) {
        auto* element = GST_ELEMENT(g_value_get_object(&item));
        auto* factory = gst_element_get_factory(element);
        owns = factory && std::strcmp(GST_OBJECT_NAME(factory), "dtlsdec") == 0 &&
               g_signal_handler_find(connection, static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA),
                                     peerCertificateSignal, 0, nullptr, nullptr, element) != 0;
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(elements);
    return owns;
}

/// On the thread that runs the handshake.
gboolean OnPeerCertificate(GObject* connection, const gchar* pem, gpointer)
{
    std::lock_guard lock(callsLock);
    for (auto* call : calls)
        if (OwnsConnection(*call, connection))
            return call->AcceptsCertificate(pem ? pem : "");
    Log::Warning(Logs::Plain, "a DTLS certificate came to a connection of no call: refused");
    return false;
}

} // namespace

namespace Detail {

void CheckFarEndCertificates()
{
    static std::once_flag installed;
    static bool ready = false;
    std::call_once(installed, [] {
        EnsureGstreamer();
        // The connection's class is registered when a decoder first makes a connection.
        if (auto* decoder = gst_element_factory_make("dtlsdec", nullptr)) {
            auto* id = g_uuid_string_random();
            g_object_set(decoder, "connection-id", id, nullptr);
            g_free(id);
            gst_object_unref(decoder);
        }
        const GType type = g_type_from_name("GstDtlsConnection");
        if (!type)
            return;
        // The class must exist for its signals to.
        g_type_class_unref(g_type_class_ref(type));
        peerCertificateSignal = g_signal_lookup("on-peer-certificate", type);
        if (!peerCertificateSignal)
            return;
        g_signal_override_class_handler("on-peer-certificate", type, G_CALLBACK(OnPeerCertificate));
        ready = true;
    });
    if (!ready)
        throw RtcError("the media stack cannot check the far end's certificate: is GStreamer's DTLS plug-in the "
                       "one it was built for?");
}

} // namespace Detail

void Native::WatchCertificates()
{
    std::lock_guard lock(callsLock);
    calls.insert(this);
}

void Native::StopWatchingCertificates()
{
    std::lock_guard lock(callsLock);
    calls.erase(this);
}

void Native::ExpectCertificate(std::string_view sdp)
{
    auto fingerprints = FingerprintSet::Of(sdp);
    if (!fingerprints.Passed.empty()) {
        std::string passed;
        for (const auto& reason : fingerprints.Passed)
            passed += (passed.empty() ? "" : ", ") + reason;
        Log::Info(Logs::Plain, "the far end's fingerprints that are not checked: {}", passed);
    }
    std::lock_guard lock(FingerprintsLock);
    RemoteFingerprints = std::move(fingerprints);
}

bool Native::AcceptsCertificate(std::string_view pem)
{
    CertificateVerdict verdict = CertificateVerdict::NothingToMatch;
    {
        std::lock_guard lock(FingerprintsLock);
        if (RemoteFingerprints)
            verdict = Verify(pem, *RemoteFingerprints);
    }
    if (verdict == CertificateVerdict::Matches) {
        if (!CertificateAccepted.exchange(true))
            Log::Info(Logs::Plain, "the far end's DTLS certificate matches the fingerprint of its session description");
        return true;
    }
    // The handshake may ask more than once; the call is told once.
    if (!CertificateRefused.exchange(true)) {
        std::string reason(Describe(verdict));
        Log::Warning(Logs::Plain, "the far end's DTLS certificate is refused: {}", reason);
        Raise([reason](PeerConnection& connection) { connection.CertificateRefused.Raise(reason); });
    }
    return false;
}

} // namespace ViviruZI::Engine
