/*
 * Enforces an answer's terms on a running webrtcbin with pad probes and signal handlers. Watch
 * hooks the receiving side and Hold the output of a payloader; Offered, Read, Admit and Follow
 * then carry offer and answer into the state that those hooks consult. Hooks may run on streaming
 * threads, so what is received is judged under `_lock` and what is sent by atomics. They hold a
 * plain pointer to this object, which must outlive their calls.
 */
#include "Engine/Rtc/Description/AnsweredMedia.h"

#include "Core/Log.h"
#include "Engine/LogCategories.h"

#include <gst/rtp/rtp.h>

#include <cstring>

namespace ViviruZI::Engine {

namespace {

// None if the buffer cannot be mapped as RTP; both Admits and OnSent let such a buffer pass.
std::optional<int> PayloadTypeOf(GstBuffer* buffer)
{
    GstRTPBuffer rtp = GST_RTP_BUFFER_INIT;
    if (!gst_rtp_buffer_map(buffer, GST_MAP_READ, &rtp))
        return std::nullopt;
    int type = gst_rtp_buffer_get_payload_type(&rtp);
    gst_rtp_buffer_unmap(&rtp);
    return type;
}

/// The element that a pad of webrtcbin is fed by: the bin of one track's send chain.
GstElement* ChainFeeding(GstPad* sink)
{
    // Peer and parent each come with a reference: the peer's is given back here, the chain's is
    // the caller's to release.
    auto* peer = gst_pad_get_peer(sink);
    if (!peer)
        return nullptr;
    auto* chain = gst_pad_get_parent_element(peer);
    gst_object_unref(peer);
    return chain;
}

bool IsMadeBy(GstElement* element, const char* factory)
{
    auto* made = gst_element_get_factory(element);
    return made && std::strcmp(GST_OBJECT_NAME(made), factory) == 0;
}

// The caps must be writable and hold at least one structure; only the first is changed.
void SetPayloadType(GstCaps* caps, int payloadType)
{
    GValue number = G_VALUE_INIT;
    g_value_init(&number, G_TYPE_INT);
    g_value_set_int(&number, payloadType);
    gst_structure_set_value(gst_caps_get_structure(caps, 0), "payload", &number);
    g_value_unset(&number);
}

/// The payloader sends with the caps that follow it, so both change: the caps first, or it keeps its old number.
void Renumber(GstBin* chain, GstElement* payloader, int payloadType)
{
    auto* elements = gst_bin_iterate_recurse(chain);
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(elements, &item) == GST_ITERATOR_OK) {
        auto* element = GST_ELEMENT(g_value_get_object(&item));
        if (IsMadeBy(element, "capsfilter")) {
            GstCaps* caps = nullptr;
            g_object_get(element, "caps", &caps, nullptr);
            if (caps) {
                // The filter still holds these caps, so this makes a copy, which takes effect only
                // once it is set on the filter.
                caps = gst_caps_make_writable(caps);
                SetPayloadType(caps, payloadType);
                g_object_set(element, "caps", caps, nullptr);
                gst_caps_unref(caps);
            }
        }
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(elements);
    g_object_set(payloader, "pt", static_cast<guint>(payloadType), nullptr);
}

} // namespace

void AnsweredMedia::Watch(GstElement* webrtc)
{
    auto* rtpBin = gst_bin_get_by_name(GST_BIN(webrtc), "rtpbin");
    if (!rtpBin) {
        Log::Warning(Logs::Plain, "the media stack has no rtpbin: what the far end sends is not checked");
        return;
    }
    // Receiving pads appear later and are seen through this signal alone, so Watch must run before
    // the first one is added.
    g_signal_connect(rtpBin, "pad-added", G_CALLBACK(OnRtpBinPad), this);
    // The stack maps the numbers of the remote description only, and asks first; this answers for the offer's.
    g_signal_connect(rtpBin, "request-pt-map", G_CALLBACK(OnPayloadTypeAsked), this);
    gst_object_unref(rtpBin);
}

void AnsweredMedia::Hold(GstElement* source)
{
    // The parent is borrowed, without a reference. The source must already sit in its bin, beside
    // an element named "pay", or nothing is held.
    auto* chain = GST_ELEMENT_PARENT(source);
    auto* payloader = chain ? gst_bin_get_by_name(GST_BIN(chain), "pay") : nullptr;
    if (!payloader)
        return;
    auto* pad = gst_element_get_static_pad(payloader, "src");
    // Placed after the payloader because only there do the buffers have the RTP header that OnSent
    // reads.
    gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST), OnSent, this,
                      nullptr);
    gst_object_unref(pad);
    gst_object_unref(payloader);
}

void AnsweredMedia::Offered(std::string sdp)
{
    _offer = std::move(sdp);
}

void AnsweredMedia::Release()
{
    // `_sentPayloadType` is left alone: while it is -1, OnSent lets any number through.
    _sendAudio = true;
}

AnswerTerms AnsweredMedia::Read(std::string_view answer) const
{
    return ReadAnswer(_offer, answer);
}

void AnsweredMedia::Admit(const AnswerTerms& terms)
{
    // One lock covers both, so no hook runs between the new set and its map.
    std::lock_guard lock(_lock);
    _admitted = terms.ReceivedPayloadTypes;
    _offeredNumbers = terms.OfferedNumbers;
}

void AnsweredMedia::Follow(const AnswerTerms& terms, GstElement* webrtc)
{
    if (terms.OpusPayloadType) {
        // Set before the chains change, so that packets still carrying the old number are dropped
        // meanwhile. `_sendAudio` comes last: sound held until now starts only when the
        // renumbering has been asked for.
        _sentPayloadType = *terms.OpusPayloadType;
        ForEachOpusChain(
            webrtc, [&](GstBin* chain, GstElement* payloader) { Renumber(chain, payloader, *terms.OpusPayloadType); });
    }
    _sendAudio = terms.SendAudio;
}

// Goes from each sink pad of webrtcbin back to the bin that feeds it and picks those whose "pay"
// is an Opus payloader, so other tracks are left alone. The references are released after
// `action`, which must take its own to keep either pointer.
void AnsweredMedia::ForEachOpusChain(GstElement* webrtc, const std::function<void(GstBin*, GstElement*)>& action)
{
    auto* pads = gst_element_iterate_sink_pads(webrtc);
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(pads, &item) == GST_ITERATOR_OK) {
        auto* chain = ChainFeeding(GST_PAD(g_value_get_object(&item)));
        auto* payloader = chain && GST_IS_BIN(chain) ? gst_bin_get_by_name(GST_BIN(chain), "pay") : nullptr;
        if (payloader && IsMadeBy(payloader, "rtpopuspay"))
            action(GST_BIN(chain), payloader);
        if (payloader)
            gst_object_unref(payloader);
        if (chain)
            gst_object_unref(chain);
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(pads);
}

void AnsweredMedia::OnRtpBinPad(GstElement*, GstPad* pad, gpointer self)
{
    // The bin also adds pads for RTCP and for its outputs; only incoming RTP is to be judged.
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SINK || !g_str_has_prefix(GST_PAD_NAME(pad), "recv_rtp_sink_"))
        return;
    gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST), OnReceived,
                      self, nullptr);
}

// A number of the offer that the answer gave another is the answer's codec under the offer's number.
GstCaps* AnsweredMedia::OnPayloadTypeAsked(GstElement* rtpBin, guint session, guint payloadType, gpointer self)
{
    auto& media = *static_cast<AnsweredMedia*>(self);
    int answered = 0;
    {
        std::lock_guard lock(media._lock);
        const auto found = media._offeredNumbers.find(int(payloadType));
        if (found == media._offeredNumbers.end())
            return nullptr;
        answered = found->second;
    }
    GstCaps* caps = nullptr;
    // With 111 noted as an alias of 96, a question about 111 is asked again about 96. That
    // emission enters this handler once more on the same thread, so `_lock` must be free by now;
    // for 96 it finds no entry and leaves the answer to the stack.
    g_signal_emit_by_name(rtpBin, "request-pt-map", session, guint(answered), &caps);
    if (!caps)
        return nullptr;
    // Shared caps are copied first, so that the new number does not show up in caps that others
    // hold.
    caps = gst_caps_make_writable(caps);
    SetPayloadType(caps, int(payloadType));
    return caps;
}

bool AnsweredMedia::Admits(GstBuffer* buffer)
{
    auto type = PayloadTypeOf(buffer);
    if (!type)
        return true;
    std::lock_guard lock(_lock);
    // No set means no answer yet, and all passes. An empty set means that an answer agreed on no
    // RTP, and every readable packet is dropped.
    if (!_admitted || _admitted->contains(*type))
        return true;
    // The insertion succeeds once for each number, so a steady stream logs one line, not one per
    // packet.
    if (_reported.insert(*type).second)
        Log::Warning(Logs::Plain,
                     "the far end sends RTP with payload type {}, which its answer did not accept: dropped", *type);
    return false;
}

GstPadProbeReturn AnsweredMedia::OnReceived(GstPad*, GstPadProbeInfo* info, gpointer self)
{
    auto& media = *static_cast<AnsweredMedia*>(self);
    if (info->type & GST_PAD_PROBE_TYPE_BUFFER)
        return media.Admits(gst_pad_probe_info_get_buffer(info)) ? GST_PAD_PROBE_OK : GST_PAD_PROBE_DROP;
    auto* list = gst_pad_probe_info_get_buffer_list(info);
    if (!list)
        return GST_PAD_PROBE_OK;
    // Looks first whether anything must go, so that a list with nothing to drop passes without
    // being copied.
    bool any = false;
    for (guint at = 0; at < gst_buffer_list_length(list) && !any; ++at)
        any = !media.Admits(gst_buffer_list_get(list, at));
    if (!any)
        return GST_PAD_PROBE_OK;
    // This may return another list and takes over the old reference, so the probe's info must
    // point to the result.
    list = gst_buffer_list_make_writable(list);
    GST_PAD_PROBE_INFO_DATA(info) = list;
    gst_buffer_list_foreach(
        list,
        [](GstBuffer** buffer, guint, gpointer held) {
            if (!static_cast<AnsweredMedia*>(held)->Admits(*buffer)) {
                // A null entry is removed from the list, and its reference must be released by
                // hand.
                gst_buffer_unref(*buffer);
                *buffer = nullptr;
            }
            return gboolean(true);
        },
        self);
    return gst_buffer_list_length(list) > 0 ? GST_PAD_PROBE_OK : GST_PAD_PROBE_DROP;
}

// The payloader takes up a new number with its next negotiation, which may come a packet late.
GstPadProbeReturn AnsweredMedia::OnSent(GstPad*, GstPadProbeInfo* info, gpointer self)
{
    auto& media = *static_cast<AnsweredMedia*>(self);
    if (!media._sendAudio)
        return GST_PAD_PROBE_DROP;
    if (media._sentPayloadType < 0)
        return GST_PAD_PROBE_OK;
    // A list is judged by its first packet, as it is one push of one payloader.
    auto* buffer = info->type & GST_PAD_PROBE_TYPE_BUFFER
                       ? gst_pad_probe_info_get_buffer(info)
                       : gst_buffer_list_get(gst_pad_probe_info_get_buffer_list(info), 0);
    const auto type = buffer ? PayloadTypeOf(buffer) : std::nullopt;
    // Once the answer gave 96, a packet still marked 111 is dropped.
    return type && *type != media._sentPayloadType ? GST_PAD_PROBE_DROP : GST_PAD_PROBE_OK;
}

} // namespace ViviruZI::Engine
