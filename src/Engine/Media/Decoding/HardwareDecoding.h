#pragma once

#include "Engine/Media/Decoding/Ffmpeg.h"

#include <optional>
#include <string_view>

namespace ViviruZI::Engine {

/// Gives a decoder that is not yet open the machine's video hardware, if it has any for that codec, and names it.
/// FFmpeg falls back to software by itself when the hardware then refuses the stream.
std::optional<std::string_view> OfferHardwareDecoding(AVCodecContext& codec);

} // namespace ViviruZI::Engine
