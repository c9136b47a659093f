#pragma once

#include "Core/Log.h"

/// The categories that this part of the program writes its log lines under, each once.
namespace ViviruZI::AvatarService::Logs {

inline constexpr Log::Category AvatarService{"avatar-service", Log::Category::Tag::Labelled};

} // namespace ViviruZI::AvatarService::Logs
