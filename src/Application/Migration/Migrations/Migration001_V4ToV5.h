#pragma once

#include "Application/Migration/IMigration.h"
#include "Application/Migration/Migrations/V4ScenarioFolder.h"
#include "Platform/PlatformClient.h"

namespace ViviruZI::Application {

/// Converts the layout of version 4, and then deletes the folders that only that version used. Nothing is deleted
/// before its content is safely stored in the new form.
class Migration001_V4ToV5 : public IMigration, public std::enable_shared_from_this<Migration001_V4ToV5> {
public:
    explicit Migration001_V4ToV5(Platform::PlatformAdapters adapters) : _adapters(std::move(adapters)) {}

    int Version() const override { return 1; }
    std::string Description() const override { return "Migrate v4 data to v5 format"; }
    Task<> Execute(std::filesystem::path basePath) override;

    /// Gives every scenario folder a manifest. Throws only when the folders cannot be listed.
    static FolderCounts MigrateScenarioManifests(const std::filesystem::path& basePath);
    static FolderCounts MigrateSingleScenarioManifest(const std::filesystem::path& basePath,
                                                      const std::string& folderName);

private:
    Platform::PlatformAdapters _adapters;
};

} // namespace ViviruZI::Application
