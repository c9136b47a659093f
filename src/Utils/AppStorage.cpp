/*
 * Keeps one root path for the whole process; while it is empty, each call asks the current device
 * instead.
 */
#include "Utils/AppStorage.h"

#include "Engine/Device/Device.h"

namespace ViviruZI::Utils::AppStorage {
namespace {
std::filesystem::path root;
}

std::filesystem::path Root()
{
    return root.empty() ? Engine::Device::Current().PersistentDataPath() : root;
}

void SetRoot(std::filesystem::path path)
{
    root = std::move(path);
}

} // namespace ViviruZI::Utils::AppStorage
