#include "Engine/Rtc/PeerPipeline.h"

#include "Core/Log.h"
#include "Engine/LogCategories.h"
#include "Engine/Rtc/GstSupport.h"
#include "Engine/Rtc/MediaSteering.h"

#include <fmt/format.h>
#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/rtp/rtp.h>
#include <gst/video/video.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>

namespace ViviruZI::Engine {

using namespace Detail;

namespace {

using Native = PeerConnection::Native;

/// Hands decoded pictures to the main thread, one at a time: a picture not yet taken is replaced by the next.
struct PictureHandOver {
    std::mutex Lock;
    std::optional<Image> Waiting; // guarded by Lock
    MainLoop::Poster MainThread;
    std::weak_ptr<RemoteTrack> Track;
};

GstFlowReturn OnAudioSample(GstAppSink* sink, gpointer data)
{
    auto* stream = static_cast<RemoteAudioStream*>(data);
    auto* sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_EOS;
    GstMapInfo map;
    auto* buffer = gst_sample_get_buffer(sample);
    if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        // What the decoder made of the packets (see `LossRuns`): a gap filled is sound that it made up for packets lost
        // in a run, and sound from just after a loss it gives quieter than it was sent at first.
        const auto decoded = GST_BUFFER_FLAG_IS_SET(buffer, GST_BUFFER_FLAG_GAP) ? RemoteAudioStream::Decoded::MadeUp
                             : GST_BUFFER_FLAG_IS_SET(buffer, AfterLossFlag)     ? RemoteAudioStream::Decoded::AfterLoss
                                                                                 : RemoteAudioStream::Decoded::Received;
        stream->Append({reinterpret_cast<const float*>(map.data), map.size / sizeof(float)}, decoded);
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

GstFlowReturn OnVideoSample(GstAppSink* sink, gpointer data)
{
    const auto& handOver = *static_cast<std::shared_ptr<PictureHandOver>*>(data);
    auto* sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_EOS;
    GstVideoInfo info;
    GstVideoFrame frame;
    if (gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) &&
        gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
        int width = GST_VIDEO_INFO_WIDTH(&info);
        int height = GST_VIDEO_INFO_HEIGHT(&info);
        Image picture(width, height);
        const auto* pixels = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
        int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
        for (int row = 0; row < height; ++row)
            std::memcpy(&picture.At(0, row), pixels + static_cast<std::ptrdiff_t>(row) * stride,
                        static_cast<size_t>(width) * 4);
        gst_video_frame_unmap(&frame);
        bool wasWaiting = false;
        {
            std::lock_guard lock(handOver->Lock);
            wasWaiting = handOver->Waiting.has_value();
            handOver->Waiting = std::move(picture);
        }
        if (!wasWaiting) {
            handOver->MainThread.Post([handOver] {
                std::optional<Image> picture;
                {
                    std::lock_guard lock(handOver->Lock);
                    picture.swap(handOver->Waiting);
                }
                if (auto track = handOver->Track.lock(); track && picture)
                    track->Picture.Raise(*picture);
            });
        }
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

/// Which section of the far end's an incoming pad carries, to key its track by.
constexpr const char* SectionKey = "section";

gpointer SectionOf(GstPad* pad)
{
    GstWebRTCRTPTransceiver* transceiver = nullptr;
    g_object_get(pad, "transceiver", &transceiver, nullptr);
    if (transceiver)
        gst_object_unref(transceiver);
    return transceiver;
}

/// Decoded sound or pictures of the far end, each into a sink of its own.
void OnDecodedPad(GstElement* decoder, GstPad* pad, gpointer data)
{
    auto* native = static_cast<Native*>(data);
    if (native->Closed)
        return;
    auto* caps = gst_pad_get_current_caps(pad);
    if (!caps)
        caps = gst_pad_query_caps(pad, nullptr);
    std::string name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
    gst_caps_unref(caps);

    const char* kind = name.starts_with("audio/") ? "audio" : name.starts_with("video/") ? "video" : nullptr;
    if (!kind)
        return;
    const auto claimed = native->Tracks.Claim(g_object_get_data(G_OBJECT(decoder), SectionKey), kind);
    const auto track = claimed.Track;
    GstElement* chain = nullptr;
    // The sinks come into a pipeline that plays already. One that changed state asynchronously would hold its first
    // buffer to preroll, and the pipeline would go through its change to playing again for it, while the far end's
    // first words wait; these play what comes as it comes.
    try {
        if (track->Audio) {
            chain = MakeChain("audioconvert ! audioresample ! appsink name=sink sync=false async=false "
                              "caps=audio/x-raw,format=F32LE,rate=48000,channels=2,layout=interleaved");
            auto* sink = gst_bin_get_by_name(GST_BIN(chain), "sink");
            // The sink holds the stream for as long as it lives.
            GstAppSinkCallbacks direct{};
            direct.new_sample = [](GstAppSink* appSink, gpointer held) {
                return OnAudioSample(appSink, static_cast<std::shared_ptr<RemoteAudioStream>*>(held)->get());
            };
            gst_app_sink_set_callbacks(GST_APP_SINK(sink), &direct,
                                       new std::shared_ptr<RemoteAudioStream>(track->Audio), [](gpointer held) {
                                           auto* stream = static_cast<std::shared_ptr<RemoteAudioStream>*>(held);
                                           (*stream)->End();
                                           delete stream;
                                       });
            gst_object_unref(sink);
        } else {
            chain = MakeChain("videoconvert ! appsink name=sink sync=false async=false max-buffers=2 drop=true "
                              "caps=video/x-raw,format=RGBA");
            auto* sink = gst_bin_get_by_name(GST_BIN(chain), "sink");
            // A picture posted to the main thread may arrive after the sink is gone: both hold the hand-over.
            auto* handOver =
                new std::shared_ptr<PictureHandOver>(new PictureHandOver{{}, {}, native->MainThread, track});
            GstAppSinkCallbacks callbacks{};
            callbacks.new_sample = OnVideoSample;
            gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, handOver, [](gpointer held) {
                delete static_cast<std::shared_ptr<PictureHandOver>*>(held);
            });
            gst_object_unref(sink);
        }
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "the far end's {} cannot be played: {}", name, error.what());
        return;
    }
    auto* bin = GST_BIN(GST_ELEMENT_PARENT(decoder));
    gst_bin_add(bin, chain);
    gst_element_sync_state_with_parent(chain);
    auto* sinkPad = gst_element_get_static_pad(chain, "sink");
    gst_pad_link(pad, sinkPad);
    gst_object_unref(sinkPad);
    if (claimed.IsNew)
        native->Raise([track](PeerConnection& connection) { connection.TrackAdded.Raise(track); });
}

void OnIncomingPad(GstElement* webrtc, GstPad* pad, gpointer data)
{
    auto* native = static_cast<Native*>(data);
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC || native->Closed)
        return;
    auto* decoder = gst_element_factory_make("decodebin", nullptr);
    g_object_set_data(G_OBJECT(decoder), SectionKey, SectionOf(pad));
    g_signal_connect(decoder, "pad-added", G_CALLBACK(OnDecodedPad), native);
    TuneDecoding(decoder);
    gst_bin_add(GST_BIN(GST_ELEMENT_PARENT(webrtc)), decoder);
    gst_element_sync_state_with_parent(decoder);
    auto* sinkPad = gst_element_get_static_pad(decoder, "sink");
    gst_pad_link(pad, sinkPad);
    gst_object_unref(sinkPad);
}

// Each candidate names its section by mid as well as by line: some far ends look for the mid alone, and drop a
// candidate without one.
void OnLocalCandidate(GstElement*, guint line, gchar* candidate, gpointer data)
{
    auto& native = *static_cast<Native*>(data);
    IceCandidate found{candidate, native.MidOfLine(line), static_cast<int>(line)};
    native.Raise([found](PeerConnection& connection) { connection.LocalCandidate.Raise(found); });
}

void OnConnectionState(GstElement* webrtc, GParamSpec*, gpointer data)
{
    GstWebRTCPeerConnectionState state{};
    g_object_get(webrtc, "connection-state", &state, nullptr);
    static const PeerState states[] = {PeerState::New,          PeerState::Connecting, PeerState::Connected,
                                       PeerState::Disconnected, PeerState::Failed,     PeerState::Closed};
    auto ours = states[std::min<int>(static_cast<int>(state), 5)];
    static_cast<Native*>(data)->ReportState(ours);
}

void OnChannel(GstElement*, GstWebRTCDataChannel* channel, gpointer data)
{
    auto* native = static_cast<Native*>(data);
    native->Keep(channel);
    auto wrapped = Native::Wrap(GST_WEBRTC_DATA_CHANNEL(g_object_ref(channel)), native->MainThread);
    native->Raise([wrapped](PeerConnection& connection) { connection.ChannelAdded.Raise(wrapped); });
}

GstBusSyncReply OnBusMessage(GstBus*, GstMessage* message, gpointer data)
{
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        auto what =
            fmt::format("{}: {}", GST_OBJECT_NAME(GST_MESSAGE_SRC(message)), error ? error->message : "an error");
        if (error)
            g_error_free(error);
        Log::Warning(Logs::Plain, "the media stack: {}", what);
        static_cast<Native*>(data)->ReportBroken(std::move(what));
    }
    // A message that the handler drops is the handler's to free; each holds its source, up to the pipeline itself.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

/// A request pad of webrtcbin: the next free one, or that of a media line.
GstPad* RequestSink(GstElement* webrtc, std::optional<int> line)
{
    auto* pad = line ? gst_element_request_pad_simple(webrtc, ("sink_" + std::to_string(*line)).c_str())
                     : gst_element_request_pad_simple(webrtc, "sink_%u");
    if (!pad)
        throw RtcError("the media stack has no place for another track");
    return pad;
}

void SetDirection(GstElement* webrtc, int line, GstWebRTCRTPTransceiverDirection direction)
{
    GstWebRTCRTPTransceiver* transceiver = nullptr;
    g_signal_emit_by_name(webrtc, "get-transceiver", line, &transceiver);
    if (transceiver) {
        g_object_set(transceiver, "direction", direction, nullptr);
        gst_object_unref(transceiver);
    }
}

/// A random SSRC, as RFC 3550 asks.
guint32 NewSsrc()
{
    return g_random_int_range(1, G_MAXINT32);
}

/// What one kind of track is sent as: how its source queues, what encodes it, what packs it into RTP and how the
/// packets are described; the payloader carries its payload type.
struct SendChain {
    std::string_view Queue, Encoder, Payloader, Caps;
    GstWebRTCRTPTransceiverDirection Direction;
    /// Whether its packets carry the transport-wide sequence number, for the far end's feedback on each.
    bool TransportWide = false;
};

// RFC 7587 names Opus with two channels in the rtpmap, whatever is sent; without them other stacks refuse it. The
// source holds half a second: the sound recorded through a stall comes in a burst, which waits for the encoder
// rather than being dropped, and before the call is up, when nothing takes it, only the last of it is kept. The
// encoder's rate, and the redundancy it adds for a lost packet, are what the far end's reports call for
// (`SteerVoiceRate`).
constexpr SendChain OpusChain{
    .Queue = "max-time=500000000",
    .Encoder = "audioconvert ! audioresample ! opusenc name=encoder frame-size=20 inband-fec=true",
    .Payloader = "rtpopuspay pt=111",
    .Caps = "media=audio,encoding-name=OPUS,payload=111,clock-rate=48000,encoding-params=(string)2",
    .Direction = GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDRECV,
    .TransportWide = true};

constexpr SendChain Vp8Chain{.Queue = "max-buffers=2",
                             .Encoder =
                                 "videoconvert ! vp8enc deadline=1 keyframe-max-dist=30 error-resilient=partitions",
                             .Payloader = "rtpvp8pay pt=96",
                             .Caps = "media=video,encoding-name=VP8,payload=96,clock-rate=90000",
                             .Direction = GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDONLY};

/// Adds one track's send chain, announced as other stacks route it: with its SSRC, a stream and track id (msid) and
/// the MID header extension, by which a receiver knows which section of a bundle each packet belongs to.
GstElement* AddSendChain(Native& native, const SendChain& kind, std::optional<int> line)
{
    const auto ssrc = NewSsrc();
    const auto transportWide = kind.TransportWide ? fmt::format(",extmap-{}=(string){}", TransportSequenceExtensionId,
                                                                TransportSequenceExtensionUri)
                                                  : std::string();
    auto* chain = MakeChain(fmt::format("appsrc name=source is-live=true do-timestamp=true format=time {} "
                                        "leaky-type=downstream ! {} ! {} name=pay ssrc={} ! capsfilter "
                                        "caps=application/x-rtp,{},ssrc=(uint){},extmap-{}=(string){}{}",
                                        kind.Queue, kind.Encoder, kind.Payloader, ssrc, kind.Caps, ssrc, MidExtensionId,
                                        MidExtensionUri, transportWide));
    GstElement* mid = nullptr;
    if (auto* payloader = gst_bin_get_by_name(GST_BIN(chain), "pay")) {
        if ((mid = gst_element_factory_make("rtphdrextmid", nullptr))) {
            gst_rtp_header_extension_set_id(GST_RTP_HEADER_EXTENSION(mid), MidExtensionId);
            g_signal_emit_by_name(payloader, "add-extension", mid);
        }
        if (auto* sequence = kind.TransportWide ? gst_element_factory_make("rtphdrexttwcc", nullptr) : nullptr) {
            gst_object_ref_sink(sequence);
            gst_rtp_header_extension_set_id(GST_RTP_HEADER_EXTENSION(sequence), TransportSequenceExtensionId);
            g_signal_emit_by_name(payloader, "add-extension", sequence);
            gst_object_unref(sequence);
        }
        gst_object_unref(payloader);
    }
    gst_bin_add(GST_BIN(native.Pipeline), chain);
    auto* pad = RequestSink(native.WebRtc, line);
    g_object_set(pad, "msid", native.StreamId.c_str(), nullptr);
    if (mid) {
        std::lock_guard lock(native.SendersLock);
        native.Senders.push_back({GST_PAD(gst_object_ref(pad)), mid});
    }
    auto* source = gst_element_get_static_pad(chain, "src");
    gst_pad_link(source, pad);
    gst_object_unref(source);
    if (line)
        SetDirection(native.WebRtc, *line, kind.Direction);
    gst_object_unref(pad);
    gst_element_sync_state_with_parent(chain);
    auto* appSource = gst_bin_get_by_name(GST_BIN(chain), "source");
    return appSource;
}

} // namespace

void Native::Raise(std::function<void(PeerConnection&)> action) const
{
    MainThread.Post([owner = Owner, action = std::move(action)] {
        if (auto connection = owner.lock(); connection && connection->_native)
            action(*connection);
    });
}

void Native::ReportState(PeerState state) const
{
    Raise([state](PeerConnection& connection) {
        connection._state = state;
        connection.StateChanged.Raise(state);
    });
}

// An element that fails when the far end has gone, or its certificate was refused, fails for that: the call ends for
// that reason, and the element's failure only follows from it.
void Native::ReportBroken(std::string what)
{
    if (Closed || FarEndLeft || CertificateRefused || Broken.exchange(true))
        return;
    Raise([what = std::move(what)](PeerConnection& connection) { connection.Broke.Raise(what); });
}

void Native::Connect()
{
    g_signal_connect(WebRtc, "pad-added", G_CALLBACK(OnIncomingPad), this);
    g_signal_connect(WebRtc, "on-ice-candidate", G_CALLBACK(OnLocalCandidate), this);
    g_signal_connect(WebRtc, "notify::connection-state", G_CALLBACK(OnConnectionState), this);
    g_signal_connect(WebRtc, "on-data-channel", G_CALLBACK(OnChannel), this);
    SteerJitterBuffers(WebRtc);
    auto* bus = gst_pipeline_get_bus(GST_PIPELINE(Pipeline));
    gst_bus_set_sync_handler(bus, OnBusMessage, this, nullptr);
    gst_object_unref(bus);
}

// What is pushed before the connection is up, or faster than it leaves, is dropped at the source: a conversation
// wants the latest sound, not a queue that it never catches up on.
std::shared_ptr<AudioSender::Native> Native::AddAudioSender(std::optional<int> line)
{
    auto sender = std::make_shared<AudioSender::Native>();
    sender->Source = AddSendChain(*this, OpusChain, line);
    Answered.Hold(sender->Source);
    auto* chain = GST_BIN(GST_ELEMENT_PARENT(sender->Source));
    auto* encoder = gst_bin_get_by_name(chain, "encoder");
    auto* payloader = gst_bin_get_by_name(chain, "pay");
    if (encoder && payloader) {
        guint ssrc = 0;
        g_object_get(payloader, "ssrc", &ssrc, nullptr);
        VoicePacketLimits.push_back(
            SteerVoiceRate(WebRtc, encoder, payloader, ssrc, Ice->Paths(), [this](std::string path) {
                Raise([path = std::move(path)](PeerConnection& connection) { connection.OneWay.Raise(path); });
            }));
    }
    if (encoder)
        gst_object_unref(encoder);
    if (payloader)
        gst_object_unref(payloader);
    return sender;
}

std::shared_ptr<VideoSender::Native> Native::AddVideoSender(std::optional<int> line)
{
    auto sender = std::make_shared<VideoSender::Native>();
    sender->Source = AddSendChain(*this, Vp8Chain, line);
    return sender;
}

// The stack announces the MID header extension but leaves its value empty: each packet must carry the mid of its
// section, or a receiver that has no SSRC for it drops it. An offer's transceivers learn their mids only from the
// answer, after the first packets may have left, so they are named from the offer's own sections meanwhile; the
// answer keeps them (RFC 8843 §7.3).
void Native::NameSections(std::string_view description)
{
    const auto sections = ReadDescription(description).Sections;
    std::lock_guard lock(SendersLock);
    for (const auto& sender : Senders) {
        GstWebRTCRTPTransceiver* transceiver = nullptr;
        g_object_get(sender.Pad, "transceiver", &transceiver, nullptr);
        if (!transceiver)
            continue;
        gchar* mid = nullptr;
        guint line = 0;
        g_object_get(transceiver, "mid", &mid, "mlineindex", &line, nullptr);
        if (mid)
            g_object_set(sender.MidExtension, "mid", mid, nullptr);
        else if (line < sections.size() && !sections[line].Mid.empty())
            g_object_set(sender.MidExtension, "mid", sections[line].Mid.c_str(), nullptr);
        g_free(mid);
        gst_object_unref(transceiver);
    }
}

void Native::KeepLineMids(std::string_view description)
{
    std::vector<std::string> mids;
    for (const auto& section : ReadDescription(description).Sections)
        mids.push_back(section.Mid);
    std::lock_guard lock(SendersLock);
    LineMids = std::move(mids);
}

std::optional<std::string> Native::MidOfLine(guint line)
{
    std::lock_guard lock(SendersLock);
    if (line < LineMids.size() && !LineMids[line].empty())
        return LineMids[line];
    return std::nullopt;
}

void Native::Keep(GstWebRTCDataChannel* channel)
{
    std::lock_guard lock(ChannelsLock);
    Channels.push_back(GST_WEBRTC_DATA_CHANNEL(g_object_ref(channel)));
}

namespace {

GstWebRTCDataChannelState StateOf(GstWebRTCDataChannel* channel)
{
    GstWebRTCDataChannelState state{};
    g_object_get(channel, "ready-state", &state, nullptr);
    return state;
}

/// An end of stream into each DTLS encoder makes it send its close_notify. One whose session never came up, or has
/// ended, has nothing to close and no connection to send on.
void EndDtls(GstElement* webrtc)
{
    auto* elements = gst_bin_iterate_recurse(GST_BIN(webrtc));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(elements, &item) == GST_ITERATOR_OK) {
        auto* element = GST_ELEMENT(g_value_get_object(&item));
        auto* factory = gst_element_get_factory(element);
        if (factory && std::strcmp(GST_OBJECT_NAME(factory), "dtlsenc") == 0 &&
            NickOf(G_OBJECT(element), "connection-state") == "connected") {
            auto* pads = gst_element_iterate_sink_pads(element);
            GValue pad = G_VALUE_INIT;
            while (gst_iterator_next(pads, &pad) == GST_ITERATOR_OK) {
                gst_pad_send_event(GST_PAD(g_value_get_object(&pad)), gst_event_new_eos());
                g_value_reset(&pad);
            }
            g_value_unset(&pad);
            gst_iterator_free(pads);
        }
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(elements);
}

} // namespace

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

// The far end learns of the end from the channels' stream resets and the DTLS close_notify. Without them it only
// notices when ICE consent fails, many seconds later, and a service holds the slot that long.
void Native::TearDown()
{
    StopWatchingCertificates();
    std::vector<GstWebRTCDataChannel*> channels;
    {
        std::lock_guard lock(ChannelsLock);
        channels.swap(Channels);
    }
    for (auto* channel : channels)
        if (auto state = StateOf(channel);
            state == GST_WEBRTC_DATA_CHANNEL_STATE_OPEN || state == GST_WEBRTC_DATA_CHANNEL_STATE_CONNECTING)
            gst_webrtc_data_channel_close(channel);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < giveUp && std::ranges::any_of(channels, [](auto* channel) {
               return StateOf(channel) == GST_WEBRTC_DATA_CHANNEL_STATE_CLOSING;
           }))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EndDtls(WebRtc);
    // Time for the close_notify to leave before the transport stops.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gst_element_set_state(Pipeline, GST_STATE_NULL);
    for (auto* channel : channels)
        g_object_unref(channel);
    {
        std::lock_guard lock(SendersLock);
        for (const auto& sender : Senders) {
            gst_object_unref(sender.Pad);
            gst_object_unref(sender.MidExtension);
        }
        Senders.clear();
    }
    Release();
}

void Native::Release()
{
    gst_object_unref(Pipeline);
    Pipeline = nullptr;
    WebRtc = nullptr;
}

std::shared_ptr<DataChannel> Native::Wrap(GstWebRTCDataChannel* channel, MainLoop::Poster mainThread)
{
    auto native = std::make_shared<DataChannel::Native>();
    native->Channel = channel;
    gchar* label = nullptr;
    g_object_get(channel, "label", &label, nullptr);
    std::shared_ptr<DataChannel> wrapped(new DataChannel(label ? label : "", native));
    g_free(label);

    // Each signal holds the way back, never the channel, so that nothing holds itself.
    auto link = std::make_shared<DataChannel::Link>(
        DataChannel::Link{PacedQueue::Create(std::move(mainThread), DataChannel::Link::FrameBudget), wrapped});
    auto connect = [&](const char* signal, GCallback callback) {
        g_signal_connect_data(
            channel, signal, callback, new std::shared_ptr<DataChannel::Link>(link),
            [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<DataChannel::Link>*>(data); },
            GConnectFlags{});
    };
    using Held = std::shared_ptr<DataChannel::Link>;
    connect("on-open", G_CALLBACK(+[](GstWebRTCDataChannel*, gpointer data) {
                (*static_cast<Held*>(data))->Raise([](DataChannel& opened) { opened.MarkOpen(true); });
            }));
    connect("on-message-string", G_CALLBACK(+[](GstWebRTCDataChannel*, gchar* text, gpointer data) {
                std::string message = text ? text : "";
                (*static_cast<Held*>(data))->Raise([message = std::move(message)](DataChannel& receiver) mutable {
                    receiver.Deliver(std::move(message));
                });
            }));
    connect("on-message-data", G_CALLBACK(+[](GstWebRTCDataChannel*, GBytes* bytes, gpointer data) {
                gsize size = 0;
                const auto* raw = bytes ? static_cast<const char*>(g_bytes_get_data(bytes, &size)) : "";
                std::string message(raw, size);
                (*static_cast<Held*>(data))->Raise([message = std::move(message)](DataChannel& receiver) mutable {
                    receiver.Deliver(std::move(message));
                });
            }));
    connect("on-close", G_CALLBACK(+[](GstWebRTCDataChannel*, gpointer data) {
                (*static_cast<Held*>(data))->Raise([](DataChannel& closed) { closed.MarkOpen(false); });
            }));
    GstWebRTCDataChannelState state{};
    g_object_get(channel, "ready-state", &state, nullptr);
    if (state == GST_WEBRTC_DATA_CHANNEL_STATE_OPEN)
        link->Raise([](DataChannel& opened) { opened.MarkOpen(true); });
    return wrapped;
}

void DataChannel::Link::Raise(std::function<void(DataChannel&)> action) const
{
    Events->Push([owner = Owner, action = std::move(action)] {
        if (auto channel = owner.lock())
            action(*channel);
    });
}

DataChannel::Native::~Native()
{
    if (Channel)
        g_object_unref(Channel);
}

AudioSender::Native::~Native()
{
    if (Source)
        gst_object_unref(Source);
}

VideoSender::Native::~Native()
{
    if (Source)
        gst_object_unref(Source);
}

} // namespace ViviruZI::Engine
