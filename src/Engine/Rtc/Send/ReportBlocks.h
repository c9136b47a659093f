#pragma once

#include "Engine/Rtc/Send/VoiceRate.h"

#include <gst/gst.h>

#include <cstdint>
#include <vector>

namespace ViviruZI::Engine::Detail {

/// What the report blocks of a compound RTCP packet (RFC 3550, section 6.4) say of one of our streams, in their order.
/// A packet that does not parse says nothing.
std::vector<VoiceRate::Block> ReportsOn(GstBuffer* rtcp, std::uint32_t ssrc);

} // namespace ViviruZI::Engine::Detail
