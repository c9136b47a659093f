#pragma once

#include "Core/Files/FileDescriptor.h"

#include <filesystem>

namespace ViviruZI::Script {

/// Keeps a second player off the data root while this one runs: both would deliver every queued result. The system
/// lets go of the lock when the process ends, however it ends.
class DataRootLock {
public:
    /// Also makes the folder, and the one of the preferences, private to their owner. Throws `InUse` when another
    /// process holds the lock.
    DataRootLock(const std::filesystem::path& dataRoot, const std::filesystem::path& configFolder);

    class InUse : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

private:
    FileDescriptor _lockFile;
};

} // namespace ViviruZI::Script
