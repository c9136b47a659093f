#pragma once

#include <filesystem>
#include <string_view>

namespace ViviruZI::inline Core {

/// The folder of the running program.
const std::filesystem::path& ProgramDirectory();

/// Where a file that ships with the program lies, such as "styles/theme.css".
std::filesystem::path AssetPath(std::string_view name);

} // namespace ViviruZI::inline Core
