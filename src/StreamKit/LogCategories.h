#pragma once

#include "Core/Log.h"

/// The categories that this part of the program writes its log lines under, each once.
namespace ViviruZI::StreamKit::Logs {

inline constexpr Log::Category StreamKit{"StreamKit"};

} // namespace ViviruZI::StreamKit::Logs
