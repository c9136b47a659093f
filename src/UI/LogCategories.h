#pragma once

#include "Core/Log.h"

/// The categories that this part of the program writes its log lines under, each once.
namespace ViviruZI::UI::Logs {

inline constexpr Log::Category CourseDetailsPanel{"CourseDetailsPanel", Log::Category::Tag::Labelled};
inline constexpr Log::Category HomePanel{"HomePanel", Log::Category::Tag::Labelled};
/// Lines that read as they stand, with no tag before them.
inline constexpr Log::Category Plain{"UI", Log::Category::Tag::Hidden};

} // namespace ViviruZI::UI::Logs
