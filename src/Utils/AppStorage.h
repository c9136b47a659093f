#pragma once

#include <filesystem>

namespace ViviruZI::Utils::AppStorage {

/// The folder that holds all of the application's data; the device's persistent data path until a root is set.
std::filesystem::path Root();

/// Called once, at start-up, before any file is touched. An empty path forgets the root.
void SetRoot(std::filesystem::path path);

} // namespace ViviruZI::Utils::AppStorage
