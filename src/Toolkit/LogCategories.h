#pragma once

#include "Core/Log.h"

/// The categories that this part of the program writes its log lines under, each once.
namespace ViviruZI::Toolkit::Logs {

inline constexpr Log::Category Toolkit{"Toolkit"};

} // namespace ViviruZI::Toolkit::Logs
