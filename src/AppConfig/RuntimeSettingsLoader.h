#pragma once

#include "AppConfig/RuntimeSettings.h"
#include "Data/Result.h"

#include <filesystem>

namespace ViviruZI::AppConfig::RuntimeSettingsLoader {

/// The settings file that ships with the player.
std::filesystem::path DefaultPath();

/// A failure names the file and, where one is at fault, the member.
Result<RuntimeSettings> Load(const std::filesystem::path& file = DefaultPath());

} // namespace ViviruZI::AppConfig::RuntimeSettingsLoader
