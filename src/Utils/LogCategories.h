#pragma once

#include "Core/Log.h"

/// The categories that this part of the program writes its log lines under, each once.
namespace ViviruZI::Utils::Logs {

inline constexpr Log::Category MemState{"mem-state"};
inline constexpr Log::Category VideoDecoderCapability{"VideoDecoderCapability"};

} // namespace ViviruZI::Utils::Logs
