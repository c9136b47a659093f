#pragma once

#include "Engine/Rtc/Send/TransportFeedback.h"
#include "Engine/Rtc/Send/VoiceRate.h"

#include <gst/gst.h>

#include <cstdint>
#include <vector>

namespace ViviruZI::Engine::Detail {

/// What a compound RTCP packet says of one of our streams, in its order: its report blocks (RFC 3550, section 6.4),
/// and the transport-wide feedback messages, which speak of all our packets that carry the transport-wide sequence.
/// A packet that does not parse says nothing, and a feedback message that does not parse is left out.
struct FarEndsWord {
    std::vector<VoiceRate::Block> Reports;
    std::vector<TransportFeedback> Feedback;
};
FarEndsWord ReadRtcp(GstBuffer* rtcp, std::uint32_t ssrc);

} // namespace ViviruZI::Engine::Detail
