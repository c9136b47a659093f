#include "Engine/Rtc/PeerConnection.h"

#include "Core/Log.h"
#include "Engine/Rtc/GstSupport.h"
#include "Engine/Rtc/PeerPipeline.h"
#include "Engine/Rtc/Receive/JitterTarget.h"

#define GST_USE_UNSTABLE_API
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace ViviruZI::Engine {

using namespace Detail;

std::string_view NameOf(PeerState state)
{
    static constexpr std::string_view names[] = {"new", "connecting", "connected", "disconnected", "failed", "closed"};
    return names[static_cast<int>(state)];
}

namespace {

/// How long the jitter buffer of the far end's sound and pictures holds its first packet, and waits for one that is
/// missing, in milliseconds, until the path's jitter is measured. Packets that come in order pass at once; the stack's
/// 200 ms would hold the persona's first word that long, and every word after a lost packet.
constexpr auto ReceiveLatencyMs = static_cast<guint>(JitterTarget::Least.count());

struct VideoCodec {
    const char* Mime;
    const char* EncodingName;
    const char* Decoder;
    int Payload;
};

constexpr VideoCodec videoCodecs[] = {
    {"video/VP8", "VP8", "vp8dec", 96},
    {"video/VP9", "VP9", "vp9dec", 98},
    {"video/H264", "H264", "avdec_h264", 102},
};

/// The reply of a promise, or the error that it carries.
std::string PromiseError(GstPromise* promise)
{
    if (gst_promise_wait(promise) != GST_PROMISE_RESULT_REPLIED)
        return "the media stack gave no answer";
    const auto* reply = gst_promise_get_reply(promise);
    GError* error = nullptr;
    if (reply && gst_structure_has_field(reply, "error") &&
        gst_structure_get(reply, "error", G_TYPE_ERROR, &error, nullptr)) {
        std::string message = error->message;
        g_error_free(error);
        return message;
    }
    return {};
}

template <typename T>
struct Wait {
    MainLoop::Poster MainThread;
    TaskCompletionSource<T> Source;
    std::string Field;
    std::function<T(GstPromise*)> Read;

    void Finish(GstPromise* promise)
    {
        std::exception_ptr failure;
        std::optional<T> value;
        auto error = PromiseError(promise);
        if (!error.empty())
            failure = std::make_exception_ptr(RtcError(error));
        else {
            try {
                value.emplace(Read(promise));
            } catch (...) {
                failure = std::current_exception();
            }
        }
        MainThread.Post([source = Source, failure, value = std::move(value)]() mutable {
            if (failure)
                source.TrySetException(failure);
            else
                source.TrySetResult(std::move(*value));
        });
    }
};

/// Asks the stack with a promise, which it holds for as long as it needs it. A promise that it drops unanswered
/// cancels the task; that happens on the main thread, as everything that touches a task does.
template <typename T>
void Ask(GstElement* webrtc, const char* signal, gpointer argument, Wait<T>* wait)
{
    auto* promise = gst_promise_new_with_change_func(
        [](GstPromise* promise, gpointer data) { static_cast<Wait<T>*>(data)->Finish(promise); }, wait,
        [](gpointer data) {
            auto* done = static_cast<Wait<T>*>(data);
            done->MainThread.Post([source = std::move(done->Source)] {});
            delete done;
        });
    g_signal_emit_by_name(webrtc, signal, argument, promise);
    gst_promise_unref(promise);
}

/// RFC 8830's media-level msid for each section that names its stream only beside its SSRC, as this stack does.
void AddMediaStreamIds(GstSDPMessage* sdp)
{
    for (guint index = 0; index < gst_sdp_message_medias_len(sdp); ++index) {
        auto* media = const_cast<GstSDPMedia*>(gst_sdp_message_get_media(sdp, index));
        if (gst_sdp_media_get_attribute_val(media, "msid"))
            continue;
        for (guint at = 0; const char* value = gst_sdp_media_get_attribute_val_n(media, "ssrc", at); ++at) {
            const char* named = std::strstr(value, " msid:");
            if (named) {
                gst_sdp_media_add_attribute(media, "msid", named + 6);
                break;
            }
        }
    }
}

/// The parameters of Opus that a receiver asks for (RFC 7587, section 6.1): the redundancy by which it recovers a lost
/// packet from the next one, and packets as short as 10 ms. The stack names neither, and a sender that is not asked
/// sends no redundancy.
constexpr std::string_view OpusReceiveParameters[] = {"minptime=10", "useinbandfec=1"};

/// The payload types of Opus in a section.
std::vector<std::string> OpusPayloads(const GstSDPMedia* media)
{
    std::vector<std::string> payloads;
    for (guint at = 0; const char* value = gst_sdp_media_get_attribute_val_n(media, "rtpmap", at); ++at) {
        const std::string_view map = value;
        const auto space = map.find(' ');
        if (space != std::string_view::npos && g_ascii_strncasecmp(map.data() + space + 1, "opus/", 5) == 0)
            payloads.emplace_back(map.substr(0, space));
    }
    return payloads;
}

/// Whether a section announces the transport-wide sequence number, which our voice's packets carry.
bool CarriesTransportSequence(const GstSDPMedia* media)
{
    for (guint at = 0; const char* value = gst_sdp_media_get_attribute_val_n(media, "extmap", at); ++at)
        if (std::string_view(value).ends_with(std::string(" ") + TransportSequenceExtensionUri))
            return true;
    return false;
}

/// The stack offers transport-wide congestion feedback on every section, but only the voice's packets carry the
/// sequence number that it is given on: a far end that takes the offer at its word elsewhere waits for feedback that
/// never comes. It is asked for where the voice goes, and nowhere else.
void OfferTransportFeedbackOnTheVoice(GstSDPMessage* sdp)
{
    for (guint index = 0; index < gst_sdp_message_medias_len(sdp); ++index) {
        auto* media = const_cast<GstSDPMedia*>(gst_sdp_message_get_media(sdp, index));
        const bool carried = CarriesTransportSequence(media);
        std::vector<std::string> asked;
        for (guint at = gst_sdp_media_attributes_len(media); at-- > 0;) {
            const auto* attribute = gst_sdp_media_get_attribute(media, at);
            if (!attribute || !attribute->key || !attribute->value || std::strcmp(attribute->key, "rtcp-fb") != 0)
                continue;
            const std::string_view value = attribute->value;
            if (!value.ends_with(" transport-cc"))
                continue;
            if (carried)
                asked.emplace_back(value.substr(0, value.find(' ')));
            else
                gst_sdp_media_remove_attribute(media, at);
        }
        if (carried)
            for (const auto& payload : OpusPayloads(media))
                if (std::ranges::find(asked, payload) == asked.end())
                    gst_sdp_media_add_attribute(media, "rtcp-fb", (payload + " transport-cc").c_str());
    }
}

void AskForOpusRedundancy(GstSDPMessage* sdp)
{
    for (guint index = 0; index < gst_sdp_message_medias_len(sdp); ++index) {
        auto* media = const_cast<GstSDPMedia*>(gst_sdp_message_get_media(sdp, index));
        for (const auto& payload : OpusPayloads(media)) {
            const auto prefix = payload + " ";
            std::optional<guint> found;
            std::string parameters;
            for (guint at = 0; at < gst_sdp_media_attributes_len(media); ++at) {
                const auto* attribute = gst_sdp_media_get_attribute(media, at);
                if (attribute->key && attribute->value && std::strcmp(attribute->key, "fmtp") == 0 &&
                    std::string_view(attribute->value).starts_with(prefix)) {
                    found = at;
                    parameters = attribute->value + prefix.size();
                }
            }
            for (auto wanted : OpusReceiveParameters) {
                const auto name = wanted.substr(0, wanted.find('=') + 1);
                if (parameters.find(name) != std::string::npos)
                    continue;
                parameters += (parameters.empty() ? "" : ";") + std::string(wanted);
            }
            if (found)
                gst_sdp_media_remove_attribute(media, *found);
            gst_sdp_media_add_attribute(media, "fmtp", (prefix + parameters).c_str());
        }
    }
}

std::string DescriptionText(GstPromise* promise, const char* field)
{
    GstWebRTCSessionDescription* description = nullptr;
    gst_structure_get(gst_promise_get_reply(promise), field, GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &description,
                      nullptr);
    if (!description)
        throw RtcError(std::string("the media stack made no ") + field);
    AddMediaStreamIds(description->sdp);
    OfferTransportFeedbackOnTheVoice(description->sdp);
    AskForOpusRedundancy(description->sdp);
    auto* text = gst_sdp_message_as_text(description->sdp);
    std::string sdp = text;
    g_free(text);
    gst_webrtc_session_description_free(description);
    return sdp;
}

} // namespace

std::shared_ptr<PeerConnection> PeerConnection::Create(const std::vector<IceServer>& iceServers)
{
    return Create(iceServers, MainLoop::Current().GetPoster());
}

std::shared_ptr<PeerConnection> PeerConnection::Create(const std::vector<IceServer>& iceServers,
                                                       MainLoop::Poster mainThread)
{
    CheckFarEndCertificates();
    std::shared_ptr<PeerConnection> connection(new PeerConnection());
    auto native = std::make_shared<Native>();
    native->MainThread = std::move(mainThread);
    native->Owner = connection;
    auto* streamId = g_uuid_string_random();
    native->StreamId = streamId;
    g_free(streamId);
    native->Pipeline = gst_pipeline_new(nullptr);
    native->WebRtc = MakeElement("webrtcbin");
    g_object_set(native->WebRtc, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, "latency", ReceiveLatencyMs,
                 nullptr);
    native->Ice = std::make_unique<IceGathering>(native->WebRtc, iceServers, native->MainThread);
    gst_bin_add(GST_BIN(native->Pipeline), native->WebRtc);
    native->Connect();
    native->WatchForDeparture();
    native->RepeatLostFlights();
    native->Answered.Watch(native->WebRtc);

    if (gst_element_set_state(native->Pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        gst_object_unref(native->Pipeline);
        throw RtcError("the media pipeline would not start");
    }
    native->WatchCertificates();
    connection->_native = std::move(native);
    return connection;
}

std::vector<std::string> PeerConnection::IceProblems() const
{
    if (!_native)
        return {};
    auto problems = _native->Ice->Problems();
    if (_state != PeerState::Connected)
        for (auto& relay : _native->Ice->RelaysThatGaveAddresses())
            problems.push_back(std::move(relay));
    return problems;
}

PeerConnection::~PeerConnection()
{
    Close();
}

std::vector<std::string> PeerConnection::VideoReceiveCodecs()
{
    EnsureGstreamer();
    std::vector<std::string> codecs;
    for (const auto& codec : videoCodecs) {
        if (auto* factory = gst_element_factory_find(codec.Decoder)) {
            codecs.emplace_back(codec.Mime);
            gst_object_unref(factory);
        }
    }
    return codecs;
}

std::shared_ptr<DataChannel> PeerConnection::CreateDataChannel(const std::string& label, bool ordered)
{
    auto* options = gst_structure_new("application/data-channel", "ordered", G_TYPE_BOOLEAN, ordered, nullptr);
    GstWebRTCDataChannel* channel = nullptr;
    g_signal_emit_by_name(_native->WebRtc, "create-data-channel", label.c_str(), options, &channel);
    gst_structure_free(options);
    if (!channel)
        throw RtcError("the media stack would not make the data channel '" + label + "'");
    _native->Keep(channel);
    return Native::Wrap(channel, _native->MainThread);
}

std::shared_ptr<AudioSender> PeerConnection::AddAudioTrack(std::optional<int> mediaLine)
{
    return std::shared_ptr<AudioSender>(new AudioSender(_native->AddAudioSender(mediaLine)));
}

std::shared_ptr<VideoSender> PeerConnection::AddVideoTrack(std::optional<int> mediaLine)
{
    return std::shared_ptr<VideoSender>(new VideoSender(_native->AddVideoSender(mediaLine)));
}

void PeerConnection::AddVideoReceiver(const std::vector<std::string>& codecs)
{
    auto order = codecs.empty() ? VideoReceiveCodecs() : codecs;
    // The section announces the MID header extension like the others of the bundle (RFC 8843), so that a far end
    // names the section in the packets it sends on it.
    const auto midField = "extmap-" + std::to_string(MidExtensionId);
    auto* caps = gst_caps_new_empty();
    for (const auto& mime : order) {
        for (const auto& codec : videoCodecs) {
            if (mime == codec.Mime)
                gst_caps_append_structure(caps, gst_structure_new("application/x-rtp", "media", G_TYPE_STRING, "video",
                                                                  "encoding-name", G_TYPE_STRING, codec.EncodingName,
                                                                  "clock-rate", G_TYPE_INT, 90000, "payload",
                                                                  G_TYPE_INT, codec.Payload, midField.c_str(),
                                                                  G_TYPE_STRING, MidExtensionUri, nullptr));
        }
    }
    GstWebRTCRTPTransceiver* transceiver = nullptr;
    g_signal_emit_by_name(_native->WebRtc, "add-transceiver", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY, caps,
                          &transceiver);
    gst_caps_unref(caps);
    if (!transceiver)
        throw RtcError("the media stack would not add a video transceiver");
    // A lost packet of a picture is asked for again (RFC 4585's generic NACK, with RFC 4588's retransmission where the
    // far end offers it) before the picture it belongs to is given up.
    g_object_set(transceiver, "do-nack", TRUE, nullptr);
    gst_object_unref(transceiver);
}

Task<std::string> PeerConnection::CreateOffer()
{
    auto* wait = new Wait<std::string>{
        _native->MainThread, {}, "offer", [](GstPromise* promise) { return DescriptionText(promise, "offer"); }};
    auto task = wait->Source.GetTask();
    Ask(_native->WebRtc, "create-offer", nullptr, wait);
    return task;
}

Task<std::string> PeerConnection::CreateAnswer()
{
    auto* wait = new Wait<std::string>{
        _native->MainThread, {}, "answer", [](GstPromise* promise) { return DescriptionText(promise, "answer"); }};
    auto task = wait->Source.GetTask();
    Ask(_native->WebRtc, "create-answer", nullptr, wait);
    return task;
}

namespace {

Task<> Completion(Task<bool> task)
{
    co_await task;
}

Task<> SetDescription(GstElement* webrtc, MainLoop::Poster mainThread, const char* signal, SdpType type,
                      const std::string& sdp)
{
    GstSDPMessage* message = nullptr;
    if (gst_sdp_message_new_from_text(sdp.c_str(), &message) != GST_SDP_OK || !message)
        throw RtcError("the session description does not parse");
    auto* description = gst_webrtc_session_description_new(
        type == SdpType::Offer ? GST_WEBRTC_SDP_TYPE_OFFER : GST_WEBRTC_SDP_TYPE_ANSWER, message);
    auto* wait = new Wait<bool>{std::move(mainThread), {}, "", [](GstPromise*) { return true; }};
    auto task = wait->Source.GetTask();
    Ask(webrtc, signal, description, wait);
    gst_webrtc_session_description_free(description);
    return Completion(task);
}

} // namespace

Task<> PeerConnection::SetLocalDescription(SdpType type, std::string sdp)
{
    auto self = shared_from_this();
    // The agent gathers once the description is set, and by then it is to have its STUN server.
    co_await _native->Ice->StunChosen();
    if (!_native)
        co_return;
    _native->KeepLineMids(sdp);
    co_await SetDescription(_native->WebRtc, _native->MainThread, "set-local-description", type, sdp);
    if (!_native)
        co_return;
    _native->NameSections(sdp);
    if (type == SdpType::Offer)
        _native->Answered.Offered(sdp);
    else
        _native->Answered.Release();
}

Task<> PeerConnection::SetRemoteDescription(SdpType type, std::string sdp)
{
    auto self = shared_from_this();
    _native->ExpectCertificate(sdp);
    if (type == SdpType::Offer)
        co_await SetDescription(_native->WebRtc, _native->MainThread, "set-remote-description", type, sdp);
    else
        co_await ApplyAnswer(sdp);
    if (_native)
        _native->NameSections(sdp);
}

AnswerTerms PeerConnection::TermsOf(std::string_view answer) const
{
    return _native ? _native->Answered.Read(answer) : AnswerTerms{};
}

Task<> PeerConnection::ApplyAnswer(std::string sdp)
{
    auto self = shared_from_this();
    // Before it is applied: once it is, the transport may come up at once, and the first packets either way with it.
    const auto terms = _native->Answered.Read(sdp);
    _native->Answered.Admit(terms);
    _native->Answered.Follow(terms, _native->WebRtc);
    if (terms.LongestSentPacketMs)
        for (const auto& limit : _native->VoicePacketLimits)
            limit(*terms.LongestSentPacketMs);
    co_await SetDescription(_native->WebRtc, _native->MainThread, "set-remote-description", SdpType::Answer, sdp);
}

void PeerConnection::AddRemoteCandidate(const IceCandidate& candidate)
{
    int line = candidate.SdpMLineIndex.value_or(-1);
    if (line < 0 && candidate.SdpMid) {
        char* end = nullptr;
        long parsed = std::strtol(candidate.SdpMid->c_str(), &end, 10);
        if (end && *end == '\0' && !candidate.SdpMid->empty())
            line = static_cast<int>(parsed);
    }
    if (line < 0)
        throw RtcError("the candidate names no media line");
    g_signal_emit_by_name(_native->WebRtc, "add-ice-candidate", static_cast<guint>(line), candidate.Candidate.c_str());
}

Task<std::vector<InboundRtpStats>> PeerConnection::InboundStats()
{
    auto* wait = new Wait<std::vector<InboundRtpStats>>{
        _native->MainThread, {}, "", [](GstPromise* promise) {
            std::vector<InboundRtpStats> found;
            gst_structure_foreach(
                gst_promise_get_reply(promise),
                [](GQuark, const GValue* value, gpointer data) {
                    if (!G_VALUE_HOLDS(value, gst_structure_get_type()))
                        return gboolean(true);
                    const auto* entry = gst_value_get_structure(value);
                    GstWebRTCStatsType type{};
                    if (!gst_structure_get(entry, "type", GST_TYPE_WEBRTC_STATS_TYPE, &type, nullptr) ||
                        type != GST_WEBRTC_STATS_INBOUND_RTP)
                        return gboolean(true);
                    InboundRtpStats stats;
                    if (const char* kind = gst_structure_get_string(entry, "kind"))
                        stats.Kind = kind;
                    guint64 bytes = 0;
                    guint64 packets = 0;
                    gst_structure_get_uint64(entry, "bytes-received", &bytes);
                    gst_structure_get_uint64(entry, "packets-received", &packets);
                    stats.BytesReceived = bytes;
                    stats.PacketsReceived = packets;
                    static_cast<std::vector<InboundRtpStats>*>(data)->push_back(stats);
                    return gboolean(true);
                },
                &found);
            return found;
        }};
    auto task = wait->Source.GetTask();
    Ask(_native->WebRtc, "get-stats", nullptr, wait);
    return task;
}

void PeerConnection::Close()
{
    if (!_native)
        return;
    auto native = std::move(_native);
    native->Closed = true;
    native->StopSending();
    // Taking a pipeline down waits for its threads, which the main thread must not do.
    TearDownLater([native] { native->TearDown(); });
}

void PeerConnection::WaitForTeardowns()
{
    Detail::WaitForTeardowns();
}

} // namespace ViviruZI::Engine
