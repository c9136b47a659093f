#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Data/Content/ScenarioKey.h"
#include "Data/Services/IFileSystem.h"
#include "Platform/Records/PendingRegistration.h"
#include "Platform/Records/ScenarioManifest.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ViviruZI::inline Core {
class Sealer;
}

namespace ViviruZI::Platform {

class AttemptQueueFile;
class CacheStore;

/// The text of the attempt queue as it was found.
struct StoredAttempts {
    std::string Json;
    /// Taken from sealed content that failed its check, which has been copied aside as it was. Any part of it may be
    /// noise, and the file is to be replaced by what can be read.
    bool Recovered = false;
};
class RegistrationStore;
class ScenarioStore;

/// The files that the platform layer keeps under the data root. A missing file is never an error; other failures of
/// the file system are thrown, unless an operation says otherwise. Credentials are sealed at rest.
class StorageService {
public:
    using Path = std::filesystem::path;

    /// Creates the folders.
    StorageService(std::shared_ptr<IFileSystem> fileSystem, const Path& basePath, std::shared_ptr<Sealer> sealer);

    // Downloaded scenarios. A key that could lead out of its folder is refused with `std::invalid_argument`.
    Task<void> SaveScenarioJsonAsync(ScenarioKey key, std::string json, CancellationToken ct = {});
    Task<std::optional<std::string>> LoadScenarioJsonAsync(ScenarioKey key, CancellationToken ct = {});
    bool ScenarioExists(const ScenarioKey& key) const;
    /// The scenario's description file.
    Path GetScenarioPath(const ScenarioKey& key) const;
    Path GetScenarioMediaPath(const ScenarioKey& key) const;
    std::int64_t GetScenarioDiskSize(const ScenarioKey& key) const;
    Task<void> DeleteScenarioAsync(ScenarioKey key, CancellationToken ct = {});
    /// The folders that hold a description.
    std::vector<ScenarioKey> GetDownloadedScenarioKeys() const;
    /// By folder names alone.
    std::vector<ScenarioKey> GetDownloadedScenarioKeysFast() const;
    /// File names without their folder.
    std::vector<std::string> GetMediaFiles(const ScenarioKey& key) const;
    Task<void> SaveManifestAsync(ScenarioKey key, ScenarioManifest manifest, CancellationToken ct = {});
    /// A manifest that is missing, unreadable or damaged is none.
    Task<std::optional<ScenarioManifest>> LoadManifestAsync(ScenarioKey key, CancellationToken ct = {});
    std::optional<ScenarioManifest> LoadManifestSync(const ScenarioKey& key) const;

    // Answers of the platform by key, and pictures by the hash of their address.
    Task<void> SaveCachedDataAsync(std::string key, std::string json, CancellationToken ct = {});
    Task<std::optional<std::string>> LoadCachedDataAsync(std::string key, CancellationToken ct = {});
    Task<void> DeleteCachedDataAsync(std::string key, CancellationToken ct = {});
    /// Empties `Cache/`, but for the verification code and the attempts that an earlier version left there.
    void ClearCache();
    Path GetImagePath(const std::string& hash) const;
    bool CachedImageExists(const std::string& hash) const;
    /// A write that fails is dropped.
    Task<void> SaveCachedImageAsync(std::string hash, std::vector<std::uint8_t> data, CancellationToken ct = {});

    // The registration of a shared device. An absent code or id is an empty text.
    Task<void> SaveVerificationCodeAsync(std::string code, CancellationToken ct = {});
    Task<std::string> LoadVerificationCodeAsync(CancellationToken ct = {});
    bool HasVerificationCode() const;
    void DeleteVerificationCode();
    /// An empty list deletes the file.
    Task<void> SavePendingRegistrationsAsync(std::vector<PendingRegistration> pending, CancellationToken ct = {});
    /// Oldest first. A damaged file is an empty list.
    Task<std::vector<PendingRegistration>> LoadPendingRegistrationsAsync(CancellationToken ct = {});
    bool HasPendingRegistrations() const;
    Task<void> SaveEffectiveDeviceIdAsync(std::string deviceId, CancellationToken ct = {});
    Task<std::string> LoadEffectiveDeviceIdAsync(CancellationToken ct = {});
    void DeleteEffectiveDeviceId();

    // The attempts that have not been delivered yet.
    Task<void> SavePendingAttemptsJsonAsync(std::string json, CancellationToken ct = {});
    Task<std::optional<StoredAttempts>> LoadPendingAttemptsJsonAsync(CancellationToken ct = {});
    Task<void> DeletePendingAttemptsJsonAsync(CancellationToken ct = {});
    /// Keeps a part of the queue that cannot be understood, sealed and under another name, so that no save overwrites
    /// it.
    void SetPendingAttemptsAside(std::string_view unreadable);
    /// Notes, durably and at once, that the platform has accepted an attempt, so that it is left out of the queue
    /// from then on even if the process ends before the file is rewritten. Gives false when that could not be noted.
    Task<bool> NoteDeliveredAttemptAsync(std::string id);
    /// The attempts noted as delivered since the file was last written.
    Task<std::set<std::string>> LoadDeliveredAttemptsAsync();
    /// Whether this device has sealed its queue of attempts, so that a plain one is read from nowhere.
    bool HasSealedPendingAttempts() const;
    // The same without a wait, for the end of the program.
    std::optional<StoredAttempts> LoadPendingAttemptsJsonNow();
    void SavePendingAttemptsJsonNow(std::string_view json);
    std::set<std::string> LoadDeliveredAttemptsNow();

private:
    std::shared_ptr<ScenarioStore> _scenarios;
    std::shared_ptr<CacheStore> _cache;
    std::shared_ptr<RegistrationStore> _registration;
    std::shared_ptr<AttemptQueueFile> _attempts;
};

} // namespace ViviruZI::Platform
