/*
 * Gives each scenario a folder under the root, named by a prefix and the key's value, which holds
 * its description, its manifest and a Media subfolder. Going from key to disk, Folder checks the
 * value and throws if it is unsafe, so the questions test the value first and answer "absent"
 * instead. Going from disk to keys, the two scans turn folder names back into keys. Loads return
 * nothing for a missing file, and the manifest loads do so for an unreadable one too.
 */
#include "Platform/Internal/Storage/ScenarioStore.h"

#include "Core/Async/WorkerPool.h"
#include "Core/Files/Files.h"
#include "Core/Files/SafeName.h"
#include "Core/Json/Json.h"
#include "Core/Log.h"
#include "Platform/Internal/Storage/StoreArguments.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {
namespace {

// Folder puts this in front and KeyOfFolder takes it off, so both have to use the same prefix.
// Folders already on disk are found by it as well.
constexpr std::string_view FolderPrefix = "Scenario";
constexpr std::string_view DescriptionName = "scenarioData.json";

// Reads a key back from a folder's name: "Scenario12T" gives draft id "12" for testing,
// "Scenario12" the same id without testing. A name without the prefix, or an unsafe one, gives
// nothing. The bare prefix gives an empty draft id, which is left to the caller to judge.
std::optional<ScenarioKey> KeyOfFolder(const std::filesystem::path& folder)
{
    const std::string name = folder.filename().string();
    if (!name.starts_with(FolderPrefix) || !IsSafeFileName(name))
        return std::nullopt;
    std::string draftId = name.substr(FolderPrefix.size());
    const bool testing = draftId.ends_with('T');
    if (testing)
        draftId.pop_back();
    return ScenarioKey(std::move(draftId), testing);
}

} // namespace

ScenarioStore::ScenarioStore(std::shared_ptr<IFileSystem> fileSystem, Path root)
    : _fileSystem(std::move(fileSystem)), _root(std::move(root))
{
}

ScenarioStore::Path ScenarioStore::DescriptionPath(const ScenarioKey& key) const
{
    return Folder(key) / DescriptionName;
}

ScenarioStore::Path ScenarioStore::MediaPath(const ScenarioKey& key) const
{
    return Folder(key) / "Media";
}

bool ScenarioStore::HasDescription(const ScenarioKey& key) const
{
    return IsSafeFileName(key.Value) && _fileSystem->FileExists(DescriptionPath(key));
}

Task<void> ScenarioStore::SaveDescription(ScenarioKey key, std::string json, CancellationToken ct)
{
    // Checked before the folder is created, so a refused description leaves no empty folder
    // behind.
    RequireNotEmpty(json, "JSON");
    _fileSystem->CreateDirectory(Folder(key));
    co_await _fileSystem->WriteTextAsync(DescriptionPath(key), std::move(json), ct);
    Log::Info(Logs::Plain, "Saved scenario JSON: {}", key.Value);
}

Task<std::optional<std::string>> ScenarioStore::LoadDescription(ScenarioKey key, CancellationToken ct)
{
    if (!HasDescription(key)) {
        Log::Warning(Logs::Plain, "Scenario JSON not found: {}", key.Value);
        co_return std::nullopt;
    }
    std::string json = co_await _fileSystem->ReadTextAsync(DescriptionPath(key), ct);
    Log::Debug(Logs::Plain, "Loaded scenario JSON: {}", key.Value);
    co_return json;
}

Task<void> ScenarioStore::SaveManifest(ScenarioKey key, ScenarioManifest manifest, CancellationToken ct)
{
    _fileSystem->CreateDirectory(Folder(key));
    co_await _fileSystem->WriteTextAsync(ManifestPath(key), Json::Write(manifest, JsonFormat::Indented), ct);
    Log::Debug(Logs::Plain, "Saved manifest for scenario: {}, status: {}", key.Value, manifest.Status);
}

// A manifest that is missing, empty, null or unreadable comes back as nullopt alike; only the log
// tells these cases apart. No failure to read or parse reaches the caller.
Task<std::optional<ScenarioManifest>> ScenarioStore::LoadManifest(ScenarioKey key)
{
    if (!HasManifest(key)) {
        Log::Debug(Logs::Plain, "Manifest not found: {}", key.Value);
        co_return std::nullopt;
    }

    const auto report = [&](std::string_view problem, const std::exception& error) {
        Log::Warning(Logs::Plain, "{}: {}", problem, key.Value);
        Log::Exception(Logs::Plain, error);
    };
    std::optional<ScenarioManifest> manifest;
    try {
        const std::string json = co_await _fileSystem->ReadTextAsync(ManifestPath(key), {});
        // Empty text is not valid JSON and would land in the JsonError handler, so it is told
        // apart first. The text "null" does parse, and leaves the optional empty.
        if (json.empty())
            Log::Warning(Logs::Plain, "Manifest file is empty: {}", key.Value);
        else if (manifest = Json::Read<std::optional<ScenarioManifest>>(json); !manifest)
            Log::Warning(Logs::Plain, "Manifest deserialization returned null: {}", key.Value);
    } catch (const FileError& error) {
        report("Failed to read manifest file (locked or in use)", error);
    } catch (const JsonError& error) {
        report("Failed to deserialize manifest (corrupted JSON)", error);
    } catch (const std::exception& error) {
        report("Unexpected error loading manifest", error);
    }
    co_return manifest;
}

std::optional<ScenarioManifest> ScenarioStore::LoadManifestSync(const ScenarioKey& key) const
{
    try {
        // A missing file and an empty one both become empty text, which the next line turns into
        // nullopt without parsing.
        const std::string json = HasManifest(key) ? _fileSystem->ReadAllText(ManifestPath(key)) : "";
        return json.empty() ? std::nullopt : Json::Read<std::optional<ScenarioManifest>>(json);
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "Failed to read manifest synchronously: {} - {}", key.Value, error.what());
        return std::nullopt;
    }
}

std::vector<std::string> ScenarioStore::MediaFiles(const ScenarioKey& key) const
{
    std::vector<std::string> names;
    // HasFolder comes first because MediaPath throws for an unsafe key. With it, such a key has no
    // media, just like a scenario without a Media folder.
    if (HasFolder(key) && _fileSystem->DirectoryExists(MediaPath(key))) {
        for (const Path& file : _fileSystem->GetFiles(MediaPath(key), "*"))
            names.push_back(file.filename().string());
    }
    return names;
}

std::int64_t ScenarioStore::DiskSize(const ScenarioKey& key) const
{
    if (!HasFolder(key))
        return 0;
    try {
        std::int64_t total = 0;
        for (const Path& file : Files::ListFilesRecursively(Folder(key))) {
            // A file may disappear between the listing and this call. With an error code it counts
            // as 0 instead of throwing: files of 100 and 50 bytes and a vanished one make 150. The
            // size returned along with an error is not a real one and must not be added.
            std::error_code vanished;
            const auto size = std::filesystem::file_size(file, vanished);
            total += vanished ? 0 : static_cast<std::int64_t>(size);
        }
        return total;
    } catch (const FileError& error) {
        Log::Warning(Logs::Plain, "Failed to measure scenario disk size for {}: {}", key.Value, error.what());
        return 0;
    }
}

Task<void> ScenarioStore::Delete(ScenarioKey key, CancellationToken ct)
{
    if (!HasFolder(key)) {
        Log::Warning(Logs::Plain, "Scenario directory not found for deletion: {}", key.Value);
        co_return;
    }
    // Once the worker has started, the token no longer stops the deletion, so a cancellation is
    // honoured here or not at all.
    ct.ThrowIfCancellationRequested();
    co_await RunOnWorker(
        [fileSystem = _fileSystem, folder = Folder(key)] { fileSystem->DeleteDirectory(folder, true); });
    Log::Info(Logs::Plain, "Deleted scenario: {}", key.Value);
}

std::vector<ScenarioKey> ScenarioStore::KeysByDescription() const
{
    std::vector<ScenarioKey> keys;
    if (!_fileSystem->DirectoryExists(_root)) {
        Log::Warning(Logs::Plain, "Scenarios directory does not exist");
        return keys;
    }
    try {
        for (const Path& file : Files::ListFilesRecursively(_root)) {
            // The key comes from the name of the folder around the file, so a description lying
            // directly in the root belongs to no scenario.
            if (file.filename() != DescriptionName || file.parent_path() == _root)
                continue;
            if (auto key = KeyOfFolder(file.parent_path()))
                keys.push_back(std::move(*key));
        }
    } catch (const FileError& error) {
        // Keys gathered before the failure are still returned, so the list may be incomplete
        // without the caller being told.
        Log::Warning(Logs::Plain, "Failed to scan scenarios directory: {}", error.what());
    }
    Log::Info(Logs::Plain, "Found {} downloaded scenarios", keys.size());
    return keys;
}

// Looks at folder names alone and opens none of the folders, which is cheaper than
// KeysByDescription but also counts a folder that has no description yet. A failed scan is logged
// and returns what was gathered.
std::vector<ScenarioKey> ScenarioStore::KeysByFolderName() const
{
    std::vector<ScenarioKey> keys;
    try {
        for (const Path& folder : Files::ListDirectories(_root)) {
            // The bare prefix passes KeyOfFolder with an empty draft id; a key whose value is
            // empty is dropped here.
            if (auto key = KeyOfFolder(folder); key && !key->Value.empty())
                keys.push_back(std::move(*key));
        }
    } catch (const FileError& error) {
        Log::Warning(Logs::Plain, "Fast scenario key scan failed: {}", error.what());
    }
    return keys;
}

ScenarioStore::Path ScenarioStore::Folder(const ScenarioKey& key) const
{
    // Every other path in a scenario's folder is built on this one, so this check covers them all.
    // It sees the value alone, before the prefix is added: "12T" becomes "Scenario12T" under the
    // root.
    return _root / (std::string(FolderPrefix) + RequireSafeFileName(key.Value));
}

ScenarioStore::Path ScenarioStore::ManifestPath(const ScenarioKey& key) const
{
    return Folder(key) / "scenarioManifest.json";
}

bool ScenarioStore::HasFolder(const ScenarioKey& key) const
{
    // The value is tested first because Folder throws for an unsafe one, and && then skips the
    // call.
    return IsSafeFileName(key.Value) && _fileSystem->DirectoryExists(Folder(key));
}

bool ScenarioStore::HasManifest(const ScenarioKey& key) const
{
    return IsSafeFileName(key.Value) && _fileSystem->FileExists(ManifestPath(key));
}

} // namespace ViviruZI::Platform
