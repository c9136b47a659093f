#pragma once

#include "Core/LogCategories.h"

/// The categories that this part of the program writes its log lines under, each once.
namespace ViviruZI::Voice::Logs {

using Core::Logs::Voice;
using Core::Logs::Vosk;
/// Lines that read as they stand, with no tag before them.
inline constexpr Log::Category Plain{"Voice", Log::Category::Tag::Hidden};

} // namespace ViviruZI::Voice::Logs
