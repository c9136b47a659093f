#include "Script/Launch/DataRootLock.h"

#include "Core/Files/Files.h"

#include <fmt/format.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace ViviruZI::Script {
namespace {

void MakePrivate(const std::filesystem::path& folder)
{
    Files::CreateDirectories(folder);
    if (::chmod(folder.c_str(), 0700) != 0)
        throw FileError(errno, "make private", folder);
}

} // namespace

DataRootLock::DataRootLock(const std::filesystem::path& dataRoot, const std::filesystem::path& configFolder)
{
    MakePrivate(dataRoot);
    MakePrivate(configFolder);
    const auto file = dataRoot / "player.lock";
    _lockFile = FileDescriptor(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!_lockFile)
        throw FileError(errno, "open", file);
    if (::flock(_lockFile.Get(), LOCK_EX | LOCK_NB) == 0)
        return;
    if (errno == EWOULDBLOCK)
        throw InUse(fmt::format("the data folder '{}' is in use by another player", dataRoot.string()));
    throw FileError(errno, "lock", file);
}

} // namespace ViviruZI::Script
