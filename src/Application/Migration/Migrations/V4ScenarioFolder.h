#pragma once

#include <filesystem>

namespace ViviruZI::Application {

/// How many scenario folders a conversion dealt with in each way.
struct FolderCounts {
    int Migrated = 0;
    int Skipped = 0;
    int Failed = 0;

    FolderCounts& operator+=(const FolderCounts& other);
    bool operator==(const FolderCounts&) const = default;
};

/// Gives a scenario folder a manifest: from its version 4 status file or, for a scenario that was copied onto the
/// device, from its name. A failure is logged and counted.
FolderCounts MigrateOneScenarioDir(const std::filesystem::path& folder);

} // namespace ViviruZI::Application
