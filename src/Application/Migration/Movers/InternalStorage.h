#pragma once

#include "Core/Log.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

/// The internal files folder, where older versions kept their data. Failures are logged under the caller's category.
namespace ViviruZI::Application::InternalStorage {

constexpr std::array<std::string_view, 4> LegacyTopLevelPaths{"Scenarios", "Context", "Attempts", "highscores.json"};

/// Nothing when there is no such folder, or when it is or holds the data root: moving or wiping would then destroy
/// the current data.
std::optional<std::filesystem::path> TryGetAndroidInternalDataPath(const Log::Category& category);

/// The first of `LegacyTopLevelPaths` that is there.
std::optional<std::filesystem::path> FindLegacyEntry(const std::filesystem::path& internalPath);

/// The free space at the data root; without limit when it cannot be asked.
int64_t GetExternalFreeBytes(const Log::Category& category);

void DeleteAllInternalData(const Log::Category& category);

} // namespace ViviruZI::Application::InternalStorage
