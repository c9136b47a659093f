/*
 * Locates shipped files relative to the running executable: a program in /usr/bin looks for them
 * under /usr/share/nuvaro-player.
 */
#include "Core/Files/Assets.h"

namespace ViviruZI::inline Core {

const std::filesystem::path& ProgramDirectory()
{
    static const auto directory = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    return directory;
}

std::filesystem::path AssetPath(std::string_view name)
{
    return ProgramDirectory().parent_path() / "share/nuvaro-player" / name;
}

} // namespace ViviruZI::inline Core
