#pragma once

#include "Core/Async/Task.h"
#include "Data/Content/ScenarioKey.h"
#include "Data/Services/IFileSystem.h"
#include "Platform/Records/ScenarioManifest.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::Platform {

/// The folders of the downloaded scenarios. Keys come from the server, so one that could lead out of the store has
/// no folder: questions about it answer "absent", and anything else throws.
class ScenarioStore : public std::enable_shared_from_this<ScenarioStore> {
public:
    using Path = std::filesystem::path;

    ScenarioStore(std::shared_ptr<IFileSystem> fileSystem, Path root);

    Path DescriptionPath(const ScenarioKey& key) const;
    Path MediaPath(const ScenarioKey& key) const;

    bool HasDescription(const ScenarioKey& key) const;
    Task<void> SaveDescription(ScenarioKey key, std::string json, CancellationToken ct);
    Task<std::optional<std::string>> LoadDescription(ScenarioKey key, CancellationToken ct);

    Task<void> SaveManifest(ScenarioKey key, ScenarioManifest manifest, CancellationToken ct);
    Task<std::optional<ScenarioManifest>> LoadManifest(ScenarioKey key);
    std::optional<ScenarioManifest> LoadManifestSync(const ScenarioKey& key) const;

    std::vector<std::string> MediaFiles(const ScenarioKey& key) const;
    std::int64_t DiskSize(const ScenarioKey& key) const;
    Task<void> Delete(ScenarioKey key, CancellationToken ct);

    std::vector<ScenarioKey> KeysByDescription() const;
    std::vector<ScenarioKey> KeysByFolderName() const;

private:
    Path Folder(const ScenarioKey& key) const;
    Path ManifestPath(const ScenarioKey& key) const;
    bool HasFolder(const ScenarioKey& key) const;
    bool HasManifest(const ScenarioKey& key) const;

    std::shared_ptr<IFileSystem> _fileSystem;
    Path _root;
};

} // namespace ViviruZI::Platform
