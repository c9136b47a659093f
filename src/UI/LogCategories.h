#pragma once

#include "Core/Log.h"

/// The categories that this part of the program writes its log lines under, each once.
namespace ViviruZI::UI::Logs {

/// Lines that read as they stand, with no tag before them.
inline constexpr Log::Category Plain{"UI", Log::Category::Tag::Hidden};

} // namespace ViviruZI::UI::Logs
