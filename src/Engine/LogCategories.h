#pragma once

#include "Core/LogCategories.h"

/// The categories that this part of the program writes its log lines under, each once.
namespace ViviruZI::Engine::Logs {

using Core::Logs::Microphone;
using Core::Logs::Remote;
inline constexpr Log::Category Audio{"Audio"};
inline constexpr Log::Category Device{"Device"};
inline constexpr Log::Category Engine{"Engine"};
inline constexpr Log::Category OpenXR{"OpenXR"};
inline constexpr Log::Category VideoPlayer{"VideoPlayer"};
/// Lines that read as they stand, with no tag before them.
inline constexpr Log::Category Plain{"Engine", Log::Category::Tag::Hidden};

} // namespace ViviruZI::Engine::Logs
