#pragma once

#include "Core/LogCategories.h"

/// The categories that this part of the program writes its log lines under, each once.
namespace ViviruZI::Remote::Logs {

using Core::Logs::Installer;
using Core::Logs::Remote;
/// The streaming provider, its configuration and the kit's start-up: parts of the classroom's lines.
inline constexpr Log::Category Provider{"Remote", "Provider"};
inline constexpr Log::Category RemoteConfig{"Remote", "Config"};
inline constexpr Log::Category KitBootstrap{"Remote", "Bootstrap"};
inline constexpr Log::Category ViviruZIRemote{"ViviruZI.Remote"};

} // namespace ViviruZI::Remote::Logs
