#pragma once

#include "Core/Async/Task.h"

#include <filesystem>

namespace ViviruZI::Platform {
struct PlatformAdapters;
}

/// Runs the numbered migrations that this device has not completed yet.
namespace ViviruZI::Application::MigrationRunner {

constexpr const char* VersionKey = "ViviruZI_MigrationVersion";

/// Converts the data under the data root. A migration that fails is logged, and runs again the next time.
Task<> RunPendingMigrations(Platform::PlatformAdapters adapters);
/// Makes the next run start from the first migration, for data that has arrived since the last.
void ForgetVersion();

/// Whether a scenario folder still has a version 4 status file and no manifest.
bool HasStaleV4Data(const std::filesystem::path& basePath);
/// Whether such a folder was ever seen on this device.
bool MigratedFromV4();

// Whether tokens or a verification code that were carried over still await an online check.
bool MigrationOnlineSyncPending();
void SetMigrationOnlineSyncPending();
void ClearMigrationOnlineSyncPending();

} // namespace ViviruZI::Application::MigrationRunner
