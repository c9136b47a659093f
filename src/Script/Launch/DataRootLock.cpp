/*
 * Creates the data root and the configuration folder, narrows their access, and then takes an
 * exclusive lock on a file in the data root. The descriptor member holds that lock, so it lasts as
 * long as the object.
 */
#include "Script/Launch/DataRootLock.h"

#include "Core/Files/Files.h"

#include <fmt/format.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ViviruZI::Script {
namespace {

/// A folder that an earlier version made open to all, but never one that is shared, such as the temporary one.
void MakePrivate(const std::filesystem::path& folder)
{
    Files::CreateDirectories(folder);
    struct stat status{};
    if (::stat(folder.c_str(), &status) != 0)
        throw FileError(errno, "examine", folder);
    // Leaves alone a folder of another user or one with the sticky bit, such as /tmp with mode
    // 1777. A folder of our own with 0755 goes on to the chmod.
    if (status.st_uid != ::geteuid() || (status.st_mode & S_ISVTX) != 0 || (status.st_mode & 07777) == 0700)
        return;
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
    // Without LOCK_NB the call would wait for the other process to end instead of failing with
    // EWOULDBLOCK.
    if (::flock(_lockFile.Get(), LOCK_EX | LOCK_NB) == 0)
        return;
    if (errno == EWOULDBLOCK)
        throw InUse(fmt::format("the data folder '{}' is in use by another player", dataRoot.string()));
    throw FileError(errno, "lock", file);
}

} // namespace ViviruZI::Script
