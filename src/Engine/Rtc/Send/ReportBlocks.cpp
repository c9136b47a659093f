/*
 * Walks a compound RTCP buffer packet by packet and gathers what it says into one FarEndsWord.
 * ReadRtcp maps the buffer and picks a helper by packet type; the helpers append to its vectors,
 * so order is kept.
 */
#include "Engine/Rtc/Send/ReportBlocks.h"

#include <gst/rtp/gstrtcpbuffer.h>

namespace ViviruZI::Engine::Detail {
namespace {

void ReadReportBlocks(GstRTCPPacket& packet, std::uint32_t ssrc, std::vector<VoiceRate::Block>& found)
{
    for (guint block = 0; block < gst_rtcp_packet_get_rb_count(&packet); ++block) {
        guint32 about = 0;
        guint8 fraction = 0;
        gint32 lost = 0;
        guint32 highest = 0;
        guint32 jitter = 0;
        guint32 lastReport = 0;
        guint32 sinceLastReport = 0;
        gst_rtcp_packet_get_rb(&packet, block, &about, &fraction, &lost, &highest, &jitter, &lastReport,
                               &sinceLastReport);
        // One report may carry blocks on several streams; those on other SSRCs are dropped.
        if (about == ssrc)
            found.push_back({lost, highest});
    }
}

void ReadFeedback(GstRTCPPacket& packet, std::vector<TransportFeedback>& found)
{
    if (gst_rtcp_packet_fb_get_type(&packet) != GST_RTCP_RTPFB_TYPE_TWCC)
        return;
    // The FCI length is counted in 32-bit words, so 5 words make a span of 20 bytes.
    if (const auto* fci = gst_rtcp_packet_fb_get_fci(&packet))
        if (auto feedback = TransportFeedback::Read({fci, gst_rtcp_packet_fb_get_fci_length(&packet) * std::size_t{4}}))
            found.push_back(std::move(*feedback));
}

} // namespace

FarEndsWord ReadRtcp(GstBuffer* rtcp, std::uint32_t ssrc)
{
    FarEndsWord word;
    GstRTCPBuffer buffer = GST_RTCP_BUFFER_INIT;
    // The reduced check also accepts feedback that comes without a leading sender or receiver
    // report. Where it fails, nothing gets mapped, so this return needs no unmap.
    if (!gst_rtcp_buffer_validate_reduced(rtcp) || !gst_rtcp_buffer_map(rtcp, GST_MAP_READ, &buffer))
        return word;
    GstRTCPPacket packet;
    for (bool more = gst_rtcp_buffer_get_first_packet(&buffer, &packet); more;
         more = gst_rtcp_packet_move_to_next(&packet)) {
        switch (gst_rtcp_packet_get_type(&packet)) {
        case GST_RTCP_TYPE_SR:
        case GST_RTCP_TYPE_RR: ReadReportBlocks(packet, ssrc, word.Reports); break;
        case GST_RTCP_TYPE_RTPFB: ReadFeedback(packet, word.Feedback); break;
        default: break;
        }
    }
    // Unmapping comes after the walk, as the packets are read from the mapped bytes; `word` holds
    // its own copies.
    gst_rtcp_buffer_unmap(&buffer);
    return word;
}

} // namespace ViviruZI::Engine::Detail
