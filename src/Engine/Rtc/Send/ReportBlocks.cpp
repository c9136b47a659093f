#include "Engine/Rtc/Send/ReportBlocks.h"

#include <gst/rtp/gstrtcpbuffer.h>

namespace ViviruZI::Engine::Detail {

std::vector<VoiceRate::Block> ReportsOn(GstBuffer* rtcp, std::uint32_t ssrc)
{
    std::vector<VoiceRate::Block> found;
    GstRTCPBuffer buffer = GST_RTCP_BUFFER_INIT;
    if (!gst_rtcp_buffer_validate_reduced(rtcp) || !gst_rtcp_buffer_map(rtcp, GST_MAP_READ, &buffer))
        return found;
    GstRTCPPacket packet;
    for (bool more = gst_rtcp_buffer_get_first_packet(&buffer, &packet); more;
         more = gst_rtcp_packet_move_to_next(&packet)) {
        const auto type = gst_rtcp_packet_get_type(&packet);
        if (type != GST_RTCP_TYPE_SR && type != GST_RTCP_TYPE_RR)
            continue;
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
            if (about == ssrc)
                found.push_back({lost, highest});
        }
    }
    gst_rtcp_buffer_unmap(&buffer);
    return found;
}

} // namespace ViviruZI::Engine::Detail
